// The starter set of page and object templates that comes with the editor:
// the records, built with the model. The Windows program (main_win32.cpp)
// adds the thumbnails and writes the files; the committed set below
// src/app/templates is checked against these records by a unit test.
#pragma once

#include "base/report.h"
#include "model/object.h"
#include "model/page.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::templates {

// Folders of the two kinds below the template root.
inline constexpr const char* kPagesFolder = "Pages";
inline constexpr const char* kObjectsFolder = "Objects";

// The page groups, in the order of the wizard's group indices (0 main page,
// 1 splash screen, 2 full screen background, 3 agreement and security, 4
// exit page): their names sort in this order.
inline constexpr const char* kMainPages = "1 Main Pages";
inline constexpr const char* kSplashScreens = "2 Splash Screens";
inline constexpr const char* kBackgrounds = "3 Full Screen Backgrounds";
inline constexpr const char* kAgreementLogin = "4 Agreement and Login";
inline constexpr const char* kExitPages = "5 Exit Pages";

// The object groups. The text after the first "_" of "4_Background" and
// "5_PageIcons" makes the editor set the page background or the page icon
// when one of their images is dropped.
inline constexpr const char* kButtons = "1_Buttons";
inline constexpr const char* kLabels = "2_Labels";
inline constexpr const char* kShapes = "3_Shapes";
inline constexpr const char* kBackground = "4_Background";
inline constexpr const char* kPageIcons = "5_PageIcons";

struct PageTemplate {
    std::string group, name;
    std::unique_ptr<model::TPageRecord> page;
};

struct ObjectTemplate {
    std::string group, name;
    std::unique_ptr<model::TAuObject> object;
    // The page colour behind the object in its thumbnail (light texts are
    // shown on a dark page).
    int32_t backdrop = 0;
};

std::vector<PageTemplate> StarterPages();
std::vector<ObjectTemplate> StarterObjects();

// The bytes of a page record and of an object record as the template files
// hold them; false (reported) when the model cannot write them.
bool PageRecordBytes(const model::TPageRecord& page, std::vector<uint8_t>& out, Reporter& r);
bool ObjectRecordBytes(const model::TAuObject& obj, std::vector<uint8_t>& out, Reporter& r);

} // namespace orv::templates
