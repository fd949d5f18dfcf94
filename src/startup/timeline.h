// The start-up time line. When the environment variable ORVEXA_STARTUP_LOG
// names a file, every step of the start, from the creation of the process
// to the first page painted, appends one line to it as it happens:
//
//     <milliseconds since the process was created><TAB><step>
//
// The first line is "0.0<TAB>process created"; each line is written at
// once, so a run that is stopped early still leaves the steps it reached.
// With the variable unset a step costs one test of a flag.
#pragma once

namespace orv::startup {

// Notes that the start reached step (a short name of plain words).
void MarkStep(const char* step);

} // namespace orv::startup
