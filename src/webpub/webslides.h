// Slide shows on the web page: each picture of a show is painted by the
// player (the whole object with that picture on show, its control bar
// included), and the page description tells the runtime the order, the
// timing, the picture area and which browser transition stands for the
// effect the player runs before each picture.
#pragma once

#include "model/object.h"
#include "webpub/json.h"

#include <string>
#include <vector>

namespace orv::webpub {

// One picture of a show as the renderer wrote it.
struct SlideShot {
    std::string file;   // relative to the folder ("pictures/p0-o3-s1.png")
    std::string name;   // the name the show gives it (its file name without extension)
    int style = 0;      // the effect the player runs before it (1..150)
    std::string effect; // that effect's name
};

// What the publisher asks of the renderer for a slide show, and what the
// renderer found.
struct SlideShowRender {
    bool wanted = false;
    std::string filePrefix; // "pictures/p0-o3-s": the pictures are prefix + 1.. + ".png"
    // Set by the renderer.
    std::vector<SlideShot> slides;
    // The picture area inside the object's rectangle (96-DPI pixels).
    int areaX = 0, areaY = 0, areaW = 0, areaH = 0;
};

// The browser transition that plays an effect ("fade", "wipe-right",
// "slide-left", "push-down", ...), or empty when the browser has none and
// the runtime fades instead.
std::string WebTransition(int style);

// Milliseconds a transition of the show takes in the player: one frame
// per step of its progress, each after the step delay.
int TransitionMs(int step, int stepDelay);

// Writes the "slideShow" member of a slide-show object; nothing when the
// renderer found no picture:
//   "slideShow": { "area": {x, y, w, h},      the picture area in the object
//                  "bar": true, "play": true, "loop": true,
//                  "interval": 2000,           ms from a transition's end to the next
//                  "transitionMs": 1250,       ms a transition takes
//                  "slides": [ { "picture": "pictures/p0-o3-s1.png",  the whole object
//                                "name": "…", "effect": "Fade",       the player's effect
//                                "transition": "fade" } ] }           the browser's
void WriteSlideShow(JsonWriter& w, const model::TAuObject& o, const SlideShowRender& r);

// The report's lines for a show: how it plays, and each effect that is a
// fade on the web page.
std::vector<std::string> SlideShowNotes(const std::string& name, const SlideShowRender& r);

} // namespace orv::webpub
