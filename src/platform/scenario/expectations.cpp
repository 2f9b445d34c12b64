// The expectations of a scenario file (`expect …`, `wait.until …`, `until …`),
// one row each in the table at the end.
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/common.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs_store.h"
#include "platform/registry.h"
#include "platform/scenario/runner.h"
#include "platform/scene.h"
#include "platform/text_format.h"
#include "platform/transform.h"

namespace platform::scenario {
namespace {

// Judges a written condition against the state of the engine as it is now, without stepping it or
// reporting anything. Each function first checks the form of the line and returns through
// malformed() if it is wrong, which tells wait.until and repeat to give up at once. Otherwise it
// fills in what was expected, reads the state, and sets what it got and whether that is enough. An
// object that cannot be found is an ordinary miss and not malformed, so a wait can go on until it
// appears. The table at the end ties each name to its function.
Check malformed(const Step& s, std::string form) {
    Check c;
    c.malformed = true;
    c.expected = std::move(form);
    c.got = s.written();
    return c;
}

// The expected value as it was written, for messages.
std::string shown(const Token& t) { return t.quoted ? quote(t.text) : t.text; }

Check scene(const Step& s) {
    // Only equality makes sense for a scene name, so the ordering comparisons are refused as
    // malformed.
    if (s.word(0) != "==" && s.word(0) != "!=") return malformed(s, "scene ==|!= NAME");
    Check c;
    const std::string name = s.engine().activeSceneName();
    c.ok = compareText(name, s.word(0), s.word(1));
    c.expected = "scene " + s.word(0) + " " + s.word(1);
    c.got = quote(name);
    return c;
}

Check pref(const Step& s) {
    if (!isComparison(s.word(1))) return malformed(s, "pref KEY OP VALUE");
    Check c;
    const std::string& key = s.word(0);
    const std::string& op = s.word(1);
    const Token& want = s.token(2);
    c.expected = "pref " + key + " " + op + " " + shown(want);
    double wanted = 0;
    // The way the wanted value is written chooses the comparison. An unquoted 5 is compared as a
    // number; a quoted "5", or a word that is no number, is compared with the printed form of what
    // is stored.
    const bool number = !want.quoted && parseNumber(want.text, wanted);
    auto stored = s.engine().prefs().get(key);
    if (!stored) {
        // An absent key reads its default: 0, 0.0 or the empty text.
        c.ok = number ? compareNumbers(0.0, op, wanted) : compareText("", op, want.text);
        c.got = "absent";
    } else if (auto* i = std::get_if<int>(&*stored)) {
        c.got = std::to_string(*i);
        c.ok = number ? compareNumbers(*i, op, wanted) : compareText(c.got, op, want.text);
    } else if (auto* f = std::get_if<float>(&*stored)) {
        c.got = text::floatDefault(*f);
        c.ok = number ? compareNumbers(*f, op, wanted) : compareText(c.got, op, want.text);
    } else {
        const auto& text = std::get<std::string>(*stored);
        c.got = quote(text);
        // Stored text is compared as text even when the line wrote a number, so a stored "10" is
        // not turned into 10 for the comparison.
        c.ok = compareText(text, op, want.text);
    }
    return c;
}

Check field(const Step& s) {
    if (!isComparison(s.word(2))) return malformed(s, "field TARGET FIELD OP VALUE");
    Check c;
    c.expected = "field " + s.word(0) + " " + s.word(1) + " " + s.word(2) + " " + shown(s.token(3));
    Target t;
    std::string error;
    // A target that is not there yet is a miss and not a mistake in the line, so wait.until keeps
    // looking. A target through a reference is a mistake in the form, and ends the wait.
    if (!s.finder().target(s.word(0), t, error)) {
        c.got = error;
        return c;
    }
    if (t.viaReference) return malformed(s, "field CLASS|OBJECT:CLASS FIELD OP VALUE");
    Value v;
    bool isList = false;
    if (!s.finder().readField(t, s.word(1), v, isList, error)) {
        c.got = error;
        return c;
    }
    if (isList) {
        // A whole list compares by its length.
        double want = 0;
        if (!parseNumber(s.word(3), want)) {
            c.got = "a list (compare its length with a number)";
            return c;
        }
        c.got = "a list of " + v.text();
        // For a list, readField leaves the length in v as an int, so "field Shop items == 3" asks
        // whether there are three entries and not what they hold.
        c.ok = compareNumbers(std::get<int>(v.storage()), s.word(2), want);
        return c;
    }
    c.ok = compareValue(v, s.word(2), s.token(3), s.finder().resolver(), c.got, error);
    // An error from the comparison overrides its result, so a value that could not be read never
    // passes, not even with !=. The reason is added to what was found.
    if (!error.empty()) {
        c.got += " (" + error + ")";
        c.ok = false;
    }
    return c;
}

Check activeOrExists(const Step& s, bool exists) {
    const std::string kind = exists ? "exists" : "active";
    if (s.word(1) != "true" && s.word(1) != "false") return malformed(s, kind + " OBJECT true|false");
    Check c;
    const bool want = s.word(1) == "true";
    c.expected = kind + " " + s.word(0) + " " + s.word(1);
    std::string error;
    auto r = s.finder().object(s.word(0), error);
    if (exists) {
        // Being missing is a valid answer here: "exists Boss false" passes when the finder has no
        // such object. A result with no object behind it counts as missing too.
        c.ok = (r.has_value() && r->get()) == want;
        c.got = r ? "it exists" : error;
        return c;
    }
    // Unlike exists, a missing object satisfies neither true nor false, so "active Door false"
    // needs a Door that is there and inactive.
    if (!r) {
        c.got = error;
        return c;
    }
    const bool active = r->get()->activeInHierarchy();
    c.ok = active == want;
    // Tells an object switched off itself from one that is only hidden by a parent, as the two are
    // mended in different places.
    c.got = active ? "true" : (r->get()->activeSelf() ? "false (a parent is inactive)" : "false");
    return c;
}

Check active(const Step& s) { return activeOrExists(s, false); }
Check exists(const Step& s) { return activeOrExists(s, true); }

Check text(const Step& s) {
    if (!isComparison(s.word(1))) return malformed(s, "text OBJECT OP TEXT");
    Check c;
    c.expected = "text " + s.word(0) + " " + s.word(1) + " " + quote(s.word(2));
    std::string error;
    auto r = s.finder().object(s.word(0), error);
    if (!r) {
        c.got = error;
        return c;
    }
    // The label itself when the line named one, else the first component on
    // the object with a text field.
    const FieldInfo* textField = nullptr;
    Component* holder = nullptr;
    // Keeps the first match and ignores later calls, so the order of the calls below sets the
    // preference. Only a field named text of string type counts, whatever class it belongs to.
    auto tryComponent = [&](Component* comp) {
        if (!comp || textField) return;
        const ClassInfo* ci = comp->classInfo();
        const FieldInfo* f = ci ? ci->field("text") : nullptr;
        if (f && f->type == ValueType::String) {
            textField = f;
            holder = comp;
        }
    };
    tryComponent(r->component.get());
    for (const auto& comp : r->get()->components()) tryComponent(comp.get());
    if (!textField) {
        c.got = "no text label on " + quote(r->get()->name());
        return c;
    }
    // Read through the registry's field description, so no label class has to be known here. The
    // holder must be the component the field was found on.
    const std::string have = textField->get(holder, 0).text();
    c.got = quote(have);
    c.ok = compareText(have, s.word(1), s.word(2));
    return c;
}

Check count(const Step& s) {
    double want = 0;
    if (!isComparison(s.word(1)) || !parseNumber(s.word(2), want)) return malformed(s, "count CLASS OP N");
    Check c;
    c.expected = "count " + s.word(0) + " " + s.word(1) + " " + s.word(2);
    const ClassInfo* ci = Registry::global().find(s.word(0));
    // A name that is not registered is reported as such instead of counting as zero, or a misspelt
    // class would pass "count Enmy == 0".
    if (!ci || !ci->isComponent) {
        c.got = "no registered component class " + quote(s.word(0));
        return c;
    }
    int n = 0;
    if (Scene* scene = s.engine().activeScene()) {
        scene->visit([&](Object& o) {
            // Objects on their way out are skipped, so one destroyed in this frame is already gone
            // from the count even though it is still in the scene.
            if (o.destroying()) return;
            for (const auto& comp : o.components()) {
                // Counts components and not objects: an object with two enabled matches adds 2.
                // Without an active scene the count stays 0.
                if (ci->isInstance(comp.get()) && comp->isActiveAndEnabled()) ++n;
            }
        }, false);
    }
    c.got = std::to_string(n);
    c.ok = compareNumbers(n, s.word(1), want);
    return c;
}

Check containsText(const Step& s, bool inLog) {
    const std::string kind = inLog ? "log" : "analytics";
    if (s.word(0) != "contains") return malformed(s, kind + " contains TEXT");
    Check c;
    c.expected = kind + " contains " + quote(s.word(1));
    if (inLog) {
        c.ok = Log::contains(s.word(1));
        c.got = "no such line";
    } else {
        c.ok = s.engine().analytics().contains(s.word(1));
        const auto& ev = s.engine().analytics().events();
        // The number of events and the last one are given as a hint, as the whole list could be
        // long. The log branch says only that the line is missing.
        c.got = ev.empty() ? "no events" : std::to_string(ev.size()) + " events, last " + quote(ev.back().text);
    }
    return c;
}

Check analytics(const Step& s) { return containsText(s, false); }
Check log(const Step& s) { return containsText(s, true); }

Check timeScale(const Step& s) {
    double want = 0;
    if (!isComparison(s.word(0)) || !parseNumber(s.word(1), want)) return malformed(s, "time.scale OP VALUE");
    Check c;
    const float have = s.engine().time().timeScale();
    c.expected = "time.scale " + s.word(0) + " " + s.word(1);
    c.got = text::floatDefault(have);
    c.ok = compareNumbers(have, s.word(0), want);
    return c;
}

// Where an OBJECT stands in the world, or why it cannot be found.
bool positionOf(const Step& s, size_t i, glm::vec3& out, std::string& error) {
    // On a miss, out is left as it was and error says why, so a caller must not use the position
    // unless true came back.
    auto r = s.finder().object(s.word(i), error);
    if (!r) return false;
    out = r->get()->transform().position();
    return true;
}

std::string metres(double m) { return text::floatDefault(static_cast<float>(m)) + " m"; }

Check distance(const Step& s) {
    double want = 0;
    if (!isComparison(s.word(2)) || !parseNumber(s.word(3), want)) return malformed(s, "distance OBJECT OBJECT OP METRES");
    Check c;
    c.expected = "distance " + s.written();
    glm::vec3 a, b;
    std::string error;
    // The second object is looked up only if the first was found, so the error names the first one
    // missing.
    if (!positionOf(s, 0, a, error) || !positionOf(s, 1, b, error)) {
        c.got = error;
        return c;
    }
    // Straight through space, height included: from 0,0,0 to 3,4,0 is 5 metres.
    const double d = glm::length(b - a);
    c.got = metres(d);
    c.ok = compareNumbers(d, s.word(2), want);
    return c;
}

Check moved(const Step& s) {
    double want = 0;
    if (!isComparison(s.word(1)) || !parseNumber(s.word(2), want)) return malformed(s, "moved OBJECT OP METRES");
    auto& marks = s.runner().marks();
    const auto it = marks.find(s.word(0));
    // Without an earlier mark there is nothing to measure from, and waiting frames would not bring
    // one, so the line is malformed.
    if (it == marks.end()) return malformed(s, "a mark " + s.word(0) + " line before expect moved " + s.word(0));
    Check c;
    c.expected = "moved " + s.written();
    glm::vec3 now;
    std::string error;
    if (!positionOf(s, 0, now, error)) {
        c.got = error;
        return c;
    }
    // The distance from the marked spot and not the length of the way: an object that walks 5
    // metres out and back again has moved 0.
    const double d = glm::length(now - it->second);
    c.got = metres(d);
    c.ok = compareNumbers(d, s.word(1), want);
    return c;
}

// Degrees between two directions as a player judges a heading: round the
// up axis, so a pitched camera or a slope does not count; straight up or
// down has no heading, and is measured in space instead.
double headingAngle(glm::vec3 a, glm::vec3 b) {
    // Dropping y leaves the heading. From 0,0,1 to 1,5,1 the flattened directions are 0,0,1 and
    // 1,0,1, which makes 45 degrees however high the second points.
    glm::vec3 fa{a.x, 0, a.z}, fb{b.x, 0, b.z};
    // If either direction is nearly vertical, both go back to their full form, since a flat one
    // and a full one could not be compared fairly.
    if (glm::length(fa) < 1e-4f || glm::length(fb) < 1e-4f) {
        fa = a;
        fb = b;
    }
    // A direction of no length points nowhere and cannot be normalized. It counts as 0 degrees, so
    // an object standing on its target's spot is taken to face it.
    if (glm::length(fa) < 1e-6f || glm::length(fb) < 1e-6f) return 0.0;
    // Rounding can push the dot product of two unit vectors just past 1, and acos would then give
    // NaN.
    const double cosine = glm::clamp(glm::dot(glm::normalize(fa), glm::normalize(fb)), -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

Check facing(const Step& s) {
    double want = 0;
    if (!isComparison(s.word(2)) || !parseNumber(s.word(3), want)) return malformed(s, "facing OBJECT OBJECT|DIRECTION OP DEGREES");
    Check c;
    c.expected = "facing " + s.written();
    std::string error;
    auto r = s.finder().object(s.word(0), error);
    if (!r) {
        c.got = error;
        return c;
    }
    const Transform& t = r->get()->transform();
    // The second is a direction written x,y,z, else an object to turn to.
    glm::vec3 towards{0.0f};
    Value direction;
    std::string notVector;
    // Tried as a vector first, with its error kept in a separate string, so that a plain object
    // name does not leave a message about vectors in the result.
    if (readValue(s.token(1), {ValueType::Vec3}, s.finder().resolver(), direction, notVector)) {
        direction.toVec3(towards);
    } else {
        glm::vec3 at;
        if (!positionOf(s, 1, at, error)) {
            c.got = error;
            return c;
        }
        // From the first object to the second; the other way round, an object facing its target
        // would read 180 degrees.
        towards = at - t.position();
    }
    // The angle has no sign and lies in 0..180, so "facing Player Door < 10" accepts 10 degrees to
    // either side.
    const double angle = headingAngle(t.forward(), towards);
    c.got = text::floatDefault(static_cast<float>(angle)) + " degrees";
    c.ok = compareNumbers(angle, s.word(2), want);
    return c;
}

Check picture(const Step& s) {
    const std::string& what = s.word(1);
    double want = 0;
    if ((what != "colours" && what != "brightness") || !isComparison(s.word(2)) || !parseNumber(s.word(3), want)) {
        return malformed(s, "picture FILE colours|brightness OP VALUE");
    }
    std::filesystem::path file;
    std::string why;
    // A path the runner refuses and a run without a picture reader are both malformed, since no
    // waiting changes them. A picture that cannot be read is an ordinary miss.
    if (!s.runner().outputFile(s.word(0), file, why)) return malformed(s, why);
    const auto& read = s.runner().pictures().read;
    if (!read) return malformed(s, "a run that can read pictures");
    Check c;
    c.expected = "picture " + s.written();
    PictureFacts facts;
    if (!read(file, facts, why)) {
        c.got = why;
        return c;
    }
    // Both facts come from one reading, and the word picks which is compared. The colour count is
    // printed as a whole number, the brightness as a decimal.
    const double have = what == "colours" ? facts.colours : facts.brightness;
    c.got = what == "colours" ? std::to_string(facts.colours) + " colours" : "brightness " + text::floatDefault(static_cast<float>(have));
    c.ok = compareNumbers(have, s.word(2), want);
    return c;
}

// The shapes must ask for the words the functions read by index, as those do not count them first.
// The names here are what follows expect or wait.until on a line.
constexpr ExpectationRow kExpectations[] = {
    {"scene", "==|!= NAME", scene},
    {"pref", "KEY OP VALUE", pref},
    {"field", "TARGET FIELD OP VALUE", field},
    {"active", "OBJECT true|false", active},
    {"exists", "OBJECT true|false", exists},
    {"text", "OBJECT OP TEXT", text},
    {"count", "CLASS OP N", count},
    {"analytics", "contains TEXT", analytics},
    {"log", "contains TEXT", log},
    {"time.scale", "OP VALUE", timeScale},
    {"distance", "OBJECT OBJECT OP METRES", distance},
    {"moved", "OBJECT OP METRES", moved},
    {"facing", "OBJECT OBJECT|DIRECTION OP DEGREES", facing},
    {"picture", "FILE colours|brightness OP VALUE", picture},
};

}  // namespace

std::span<const ExpectationRow> expectations() { return kExpectations; }

}  // namespace platform::scenario
