#include "app/scenario_probes.hpp"

#include "app/scenario_paths.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/ui/ui_order.hpp"
#include "platform/ui/widgets.hpp"

namespace hg {
namespace {

// The runtime's probes, read without an argument.
struct RuntimeProbe {
    const char* name;
    ScenarioValue (*read)(Runtime& runtime);
};

const RuntimeProbe runtimeProbes[] = {
    {"scene", [](Runtime& rt) { return ScenarioValue(rt.activeSceneName()); }},
    {"timescale", [](Runtime& rt) { return ScenarioValue(static_cast<double>(rt.timeScale())); }},
    {"errors", [](Runtime&) { return ScenarioValue(static_cast<long long>(log::errorCount())); }},
    {"steps",
     [](Runtime& rt) { return ScenarioValue(static_cast<long long>(rt.fixedStepCount())); }},
};

// Probes of the form KIND:ARG. Each returns false with `error` set when it cannot be read.
using ObjectProbe = bool (*)(Runtime& runtime, const std::string& arg, ScenarioValue& out,
                             std::string& error);

// Active objects of the tag, templates left out.
bool probeCount(Runtime& rt, const std::string& tag, ScenarioValue& out, std::string&) {
    long long n = 0;
    for (GameObject* o : rt.findObjectsWithTag(tag)) n += !underTemplates(*o);
    out = n;
    return true;
}

// Active objects of the name, a clone's suffix ignored, templates left out.
bool probeNamed(Runtime& rt, const std::string& name, ScenarioValue& out, std::string&) {
    long long n = 0;
    for (const Scene* s : rt.loadedScenes()) {
        s->visit(
            [&](GameObject& o) {
                n += baseName(o.name()) == name && !underTemplates(o);
                return true;
            },
            true);
    }
    out = n;
    return true;
}

// A stored value as its kind; a missing key reads as empty text.
bool probePref(Runtime& rt, const std::string& key, ScenarioValue& out, std::string&) {
    const Prefs& p = rt.prefs();
    switch (p.kind(key)) {
        case Prefs::Kind::Int:
            out = static_cast<long long>(p.getInt(key));
            break;
        case Prefs::Kind::Float:
            out = static_cast<double>(p.getFloat(key));
            break;
        case Prefs::Kind::String:
            out = p.getString(key);
            break;
        case Prefs::Kind::None:
            out = std::string();
            break;
    }
    return true;
}

// Whether the path picks an object that is active in the hierarchy; nothing matching is false.
bool probeActive(Runtime& rt, const std::string& path, ScenarioValue& out, std::string&) {
    GameObject* o = pickPath(rt, path);
    out = o != nullptr && o->activeInHierarchy();
    return true;
}

// Shown, and a button or switch that can act.
bool probeTappable(Runtime& rt, const std::string& path, ScenarioValue& out, std::string&) {
    GameObject* o = pickPath(rt, path);
    const Button* b = o ? o->getComponent<Button>() : nullptr;
    const Toggle* t = o ? o->getComponent<Toggle>() : nullptr;
    out = o != nullptr && o->activeInHierarchy() &&
          ((b && b->isActiveAndEnabled() && b->interactable) ||
           (t && t->isActiveAndEnabled() && t->interactable));
    return true;
}

// The object the path picks; nullptr, with `error` set, when nothing matches.
GameObject* pickOrExplain(Runtime& rt, const std::string& path, std::string& error) {
    GameObject* o = pickPath(rt, path);
    if (!o) error = "nothing matches \"" + path + "\"";
    return o;
}

template <bool IsX>
bool probePosition(Runtime& rt, const std::string& path, ScenarioValue& out, std::string& error) {
    GameObject* o = pickOrExplain(rt, path, error);
    if (!o) return false;
    Vec3 p = o->transform.position();
    out = static_cast<double>(IsX ? p.x : p.y);
    return true;
}

// The first label on or below the object.
bool probeText(Runtime& rt, const std::string& path, ScenarioValue& out, std::string& error) {
    GameObject* o = pickOrExplain(rt, path, error);
    if (!o) return false;
    Text* label = firstBelow<Text>(*o);
    if (!label) {
        error = "\"" + path + "\" has no text";
        return false;
    }
    out = label->text;
    return true;
}

// The fill amount (IsFill) or the alpha of the first image on or below the object.
template <bool IsFill>
bool probeImage(Runtime& rt, const std::string& path, ScenarioValue& out, std::string& error) {
    GameObject* o = pickOrExplain(rt, path, error);
    if (!o) return false;
    Image* image = firstBelow<Image>(*o);
    if (!image) {
        error = "\"" + path + "\" has no image";
        return false;
    }
    out = static_cast<double>(IsFill ? image->fillAmount : image->color.a);
    return true;
}

// Where the object lies on the reference canvas: the centre of the rectangle it covers, in
// canvas pixels from the top-left corner. A tap there lands on it (when nothing lies above).
template <bool IsX>
bool probeCanvasCentre(Runtime& rt, const std::string& path, ScenarioValue& out,
                       std::string& error) {
    GameObject* o = pickOrExplain(rt, path, error);
    if (!o) return false;
    const UiBox box = uiBoxOf(*o);
    out = static_cast<double>(IsX ? box.centreX : box.centreY);
    return true;
}

struct ObjectProbeEntry {
    const char* kind;
    ObjectProbe read;
};

const ObjectProbeEntry objectProbes[] = {
    {"count", probeCount},
    {"named", probeNamed},
    {"pref", probePref},
    {"active", probeActive},
    {"tappable", probeTappable},
    {"text", probeText},
    {"fill", probeImage<true>},
    {"alpha", probeImage<false>},
    {"x", probePosition<true>},
    {"y", probePosition<false>},
    {"canvasx", probeCanvasCentre<true>},
    {"canvasy", probeCanvasCentre<false>},
};

bool readObjectProbe(Runtime& rt, const std::string& kind, const std::string& arg,
                     ScenarioValue& out, std::string& error) {
    for (const ObjectProbeEntry& p : objectProbes) {
        if (kind == p.kind) return p.read(rt, arg, out, error);
    }
    error = "unknown probe \"" + kind + ":" + arg + "\"";
    return false;
}

}  // namespace

bool readProbe(Runtime& runtime, const ScenarioBindings& bindings, const std::string& name,
               ScenarioValue& out, std::string& error) {
    if (auto it = bindings.probes.find(name); it != bindings.probes.end()) {
        out = it->second();
        return true;
    }
    for (const RuntimeProbe& p : runtimeProbes) {
        if (name == p.name) {
            out = p.read(runtime);
            return true;
        }
    }
    std::size_t colon = name.find(':');
    if (colon != std::string::npos)
        return readObjectProbe(runtime, name.substr(0, colon), name.substr(colon + 1), out, error);
    error = "unknown probe \"" + name + "\"";
    return false;
}

}  // namespace hg
