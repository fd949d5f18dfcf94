#include "webpub/webslides.h"

#include "model/kinds.h"

#include <algorithm>
#include <map>

namespace orv::webpub {

std::string WebTransition(int style) {
    // The effects a browser plays with a fade, a wipe (the new picture
    // uncovered in place from one edge), a slide (the new picture moving
    // in over the old one from an edge) or a push (the new picture moving
    // in and the old one out), named by the edge the motion starts at.
    static const std::map<int, std::string> kWeb = {
        {118, "fade"},        {5, "wipe-left"},   {6, "wipe-right"},   {22, "wipe-top"},
        {23, "wipe-bottom"},  {3, "slide-right"}, {4, "slide-left"},   {20, "slide-bottom"},
        {21, "slide-top"},    {128, "push-left"}, {129, "push-right"}, {132, "push-top"},
        {133, "push-bottom"},
    };
    auto it = kWeb.find(style);
    return it == kWeb.end() ? std::string() : it->second;
}

int TransitionMs(int step, int stepDelay) {
    // Both are handed to the transition as 16-bit values; a step of 0
    // counts as 1 and one above 100 as 100.
    const int s = std::clamp(static_cast<int>(static_cast<uint16_t>(step)), 1, 100);
    const int d = static_cast<int>(static_cast<uint16_t>(stepDelay));
    return (100 + s - 1) / s * d;
}

void WriteSlideShow(JsonWriter& w, const model::TAuObject& o, const SlideShowRender& r) {
    const auto* p = o.If<model::SlideShowProps>();
    if (!p || r.slides.empty())
        return;
    w.Key("slideShow").BeginObject();
    w.Key("area").BeginObject();
    w.Key("x").Int(r.areaX).Key("y").Int(r.areaY).Key("w").Int(r.areaW).Key("h").Int(r.areaH);
    w.EndObject();
    w.Key("bar").Bool(p->ControlBar);
    w.Key("play").Bool(p->Play);
    w.Key("loop").Bool(p->Loop);
    w.Key("interval").Int(std::max<int32_t>(p->Settings.Interval, 1));
    w.Key("transitionMs").Int(TransitionMs(p->Settings.Step, p->Settings.StepDelay));
    w.Key("slides").BeginArray();
    for (const SlideShot& s : r.slides) {
        w.BeginObject();
        w.Key("picture").Utf8(s.file);
        w.Key("picture2x").Utf8(s.file.substr(0, s.file.rfind('.')) + "@2x.png");
        w.Key("name").Text(s.name);
        w.Key("effect").Utf8(s.effect);
        const std::string web = WebTransition(s.style);
        w.Key("transition").Utf8(web.empty() ? "fade" : web);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

std::vector<std::string> SlideShowNotes(const std::string& name, const SlideShowRender& r) {
    std::vector<std::string> notes;
    if (r.slides.empty())
        return notes;
    notes.push_back("Plays as a slide show of " + std::to_string(r.slides.size()) + " picture" +
                    (r.slides.size() == 1 ? "" : "s") + ": " + name + ".");
    std::vector<std::string> faded;
    for (const SlideShot& s : r.slides)
        if (WebTransition(s.style).empty() &&
            std::find(faded.begin(), faded.end(), s.effect) == faded.end())
            faded.push_back(s.effect);
    if (!faded.empty()) {
        std::string line = "Slide show " + name + " fades where the player shows ";
        for (size_t i = 0; i < faded.size(); ++i)
            line += (i ? ", \"" : "\"") + faded[i] + "\"";
        notes.push_back(line + ".");
    }
    return notes;
}

} // namespace orv::webpub
