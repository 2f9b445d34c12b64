// The commands of a scenario file. Each is one row of the table at the end:
// its name, its argument shape (the docs list the same shapes) and one
// function. Expectations are in expectations.cpp.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

#include "platform/device_clock.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs_store.h"
#include "platform/registry.h"
#include "platform/scenario/runner.h"
#include "platform/scene.h"
#include "platform/text_format.h"
#include "platform/transform.h"
#include "platform/widgets.h"

namespace platform::scenario {
namespace {

// Carries out single lines of a scenario. Each function takes a Step, checks its words, acts on
// the engine and, when something does not hold, hands Step::fail what was expected and what was
// found. Names of objects, classes and fields are resolved through the step's finder, and time
// passes only in whole frames of kFrame seconds. What must outlive a line, such as kept values,
// marked positions and the news that the clock moved, is handed to the Runner. Conditions are
// judged by Runner::evaluate, and the table at the end ties names to functions.
constexpr double kFrame = Runner::kFrameSeconds;

void prefsClear(const Step& s) { s.engine().prefs().deleteAll(); }
void prefsSave(const Step& s) { s.engine().prefs().save(); }

// Each typed branch needs both the type word and a value that reads as that type. With "int coins
// abc" the first test fails on the value, the middle ones fail on the type, and the last else
// reports the error readValue left. An unknown type word gets the usage line instead. Text is
// stored as written, so "string level 5" stores the text 5 and not a number.
void prefsSet(const Step& s) {
    auto& prefs = s.engine().prefs();
    const std::string& type = s.word(0);
    const std::string& key = s.word(1);
    Value v;
    std::string error;
    const auto objects = s.finder().resolver();
    if (type == "int" && readValue(s.token(2), {ValueType::Int}, objects, v, error)) prefs.setInt(key, std::get<int>(v.storage()));
    else if (type == "float" && readValue(s.token(2), {ValueType::Float}, objects, v, error)) prefs.setFloat(key, std::get<float>(v.storage()));
    else if (type == "string") prefs.setString(key, s.word(2));
    else if (type != "int" && type != "float") s.fail("prefs.set int|float|string KEY VALUE", "prefs.set " + s.written());
    else s.fail(error, "prefs.set " + s.written());
}

// A word that reads as a whole number is taken as a scene index and is not tried as a name
// afterwards, so a scene named 3 cannot be reached by its name here.
void sceneLoad(const Step& s) {
    int index = 0;
    Engine& e = s.engine();
    const bool ok = parseInt(s.word(0), index) ? e.loadScene(index) : e.loadScene(s.word(0));
    if (!ok) s.fail("a scene named " + quote(s.word(0)), "no such scene in this build");
}

void wait(const Step& s) {
    double seconds = 0;
    if (!s.seconds(0, seconds)) return s.fail("wait SECONDS", "wait " + s.written());
    // Rounds to the nearest frame, because the division can land just under a whole number:
    // 29.9999 must give 30 frames and not 29. A time under half a frame runs none.
    s.runner().frames(static_cast<int>(std::llround(seconds / kFrame)));
}

// Counts frames directly, so nothing is rounded. Zero is accepted and asks for no frames; a
// negative count or one above the limit is refused before any frame runs.
void waitFrames(const Step& s) {
    int n = 0;
    if (!parseInt(s.word(0), n) || n < 0 || n > 5184000) return s.fail("wait.frames N", "wait.frames " + s.written());
    s.runner().frames(n);
}

// Waits on the game's own clock, which follows the time scale, where wait counts frames whatever
// the scale is. It therefore steps one frame at a time and looks at the clock after each.
void waitGame(const Step& s) {
    double seconds = 0;
    if (!s.seconds(0, seconds)) return s.fail("wait.game SECONDS", "wait.game " + s.written());
    Engine& e = s.engine();
    // The tiny allowance keeps rounding in the summed frame times from costing one frame too many
    // when the clock lands a hair short of the target.
    const double target = e.time().gameTime() + seconds - 1e-9;
    // Bounded: with the time scale at 0 game time never moves.
    const int limit = static_cast<int>(seconds / kFrame) * 20 + 600;
    // The bound is twenty times the frames needed at normal speed, plus 600. A wait worth 120
    // frames may thus take up to 3000, which leaves room for slow motion but still ends when the
    // clock stands still.
    for (int i = 0; i < limit && e.time().gameTime() < target; ++i) e.step(kFrame);
    // The loop ends either on reaching the target or on running out of frames, so the clock is
    // asked again to tell the two apart.
    if (e.time().gameTime() < target) {
        s.fail("game time to pass " + text::floatDefault(static_cast<float>(seconds)) + " s",
               "it stood still (time scale " + text::floatDefault(e.time().timeScale()) + ")");
    }
}

// The last two words are the timeout, and what stands before them is an ordinary expectation. It
// is judged once before any frame and again after each one, until it holds, proves malformed or
// the frames run out.
void waitUntil(const Step& s) {
    const size_t n = s.count();
    double seconds = 0;
    if (s.word(n - 2) != "timeout" || !s.seconds(n - 1, seconds)) {
        return s.fail("wait.until EXPECTATION… timeout SECONDS", "wait.until " + s.written());
    }
    Command expectation = s.command();
    // Works on a copy, since the step's own command is still needed for messages. Dropping two
    // tokens turns "wait.until count Enemy == 0 timeout 5" into "wait.until count Enemy == 0", and
    // the 1 passed to evaluate skips the command word.
    expectation.tokens.resize(expectation.tokens.size() - 2);
    const int limit = static_cast<int>(std::llround(seconds / kFrame));
    Check c = s.runner().evaluate(expectation, 1);
    // A malformed expectation stays malformed however long the game runs, so it ends the wait at
    // once. With a timeout of 0 the limit is 0 and only the first look counts.
    for (int i = 0; !c.ok && !c.malformed && i < limit; ++i) {
        s.engine().step(kFrame);
        c = s.runner().evaluate(expectation, 1);
    }
    if (c.ok) s.runner().pass();
    else if (c.malformed) s.fail(c.expected, c.got);
    else s.fail(c.expected + " within " + s.word(n - 1) + " s", c.got);
}

// Runs the body first and judges the condition after it, so the body runs at least once even if
// the condition already holds. No frame passes between passes unless a line in the body lets one
// pass.
void repeat(const Step& s) {
    int times = 0;
    if (!parseInt(s.word(0), times) || times < 1 || times > Runner::kMostRepeats) {
        return s.fail("repeat N (1.." + std::to_string(Runner::kMostRepeats) + ")", "repeat " + s.written());
    }
    // An unclosed repeat was reported when the file was read.
    const Command& cmd = s.command();
    if (cmd.condition.empty()) return;
    // The condition is wrapped as a command of its own, with the line number of the repeat. It has
    // no command word in front, hence evaluate starts at 0 here and at 1 in expect and wait.until.
    Command until;
    until.line = cmd.line;
    until.tokens = cmd.condition;
    Check c;
    for (int i = 0; i < times; ++i) {
        for (const auto& inner : cmd.body) s.runner().execute(inner);
        c = s.runner().evaluate(until, 0);
        // A malformed condition stops the loop after the first pass, as further passes could not
        // mend it. As times is at least 1, c always holds a real judgement once the loop is over.
        if (c.ok || c.malformed) break;
    }
    if (c.ok) s.runner().pass();
    else if (c.malformed) s.fail(c.expected, c.got);
    else s.fail(c.expected + " after " + s.word(0) + " passes", c.got);
}

// A class named on its own that the registry does not know.
bool unknownClass(const std::string& w, const Step& s) {
    // A word holding any of . : / # is not a bare class name and is left to the finder, which has
    // its own error for it. True means the failure is already reported, so a caller only has to
    // return.
    if (w.find_first_of(".:/#") != std::string::npos || Registry::global().find(w)) return false;
    s.fail("a registered class " + w, "none by that name");
    return true;
}

// The lines of a frame … end block run inside one frame: after the game's
// own updates, the UI's and the drawing, before the end-of-frame removals,
// so several hits land in the frame an enemy dies in.
class FrameBlock : public System {
public:
    // Holds references only, so the runner and the command must outlive the block. That holds in
    // frame(), where the block lives on the stack for a single step.
    FrameBlock(Runner& runner, const Command& block) : m_runner(runner), m_block(block) {}
    // Lets frame() tell a step that rendered a scene from one in which the block never got its
    // turn.
    bool ran() const { return m_ran; }
    void render(Scene&, const Frame&) override {
        if (m_ran) return;
        // Set before the lines run, so they run once even if render is called again in the same
        // step or from within one of them.
        m_ran = true;
        // The runner is told for exactly as long as the lines execute, so that it can tell them
        // from lines run between frames.
        m_runner.setInFrameBlock(true);
        for (const auto& inner : m_block.body) m_runner.execute(inner);
        m_runner.setInFrameBlock(false);
    }

private:
    Runner& m_runner;
    const Command& m_block;
    bool m_ran = false;
};

void frame(const Step& s) {
    // An unclosed frame was reported when the file was read.
    if (!s.command().closed) return;
    FrameBlock block(s.runner(), s.command());
    Engine& e = s.engine();
    // The block joins the engine for this one step only. It must be removed before the function
    // returns, because the engine would otherwise be left with a system whose stack storage is
    // gone.
    e.addSystem(block);
    e.step(kFrame);
    e.removeSystem(block);
    if (!block.ran()) s.fail("a frame to run the block in", "no scene ran one");
}

// Keeps a field's (or a preference's) value for `$NAME` in later lines.
void keep(const Step& s) {
    const std::string& name = s.word(0);
    // The empty test is needed because all_of is true for an empty range. The cast is needed
    // because isalnum is undefined for negative values, which a plain char can hold for bytes
    // outside ASCII.
    const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!word) return s.fail("keep NAME TARGET FIELD (a NAME of letters, digits and _)", "keep " + s.written());
    Runner::Kept kept;
    // The word pref in the place of the target switches to the preferences, with the next word as
    // the key. It is tested before the finder is asked, so it wins over a class of that name.
    if (s.word(1) == "pref") {
        auto stored = s.engine().prefs().get(s.word(2));
        // An absent key is kept as the number 0 and is no failure, so a line can keep a counter
        // the game has not stored yet.
        if (!stored) {
            kept.text = "0";
            kept.isNumber = true;
        } else if (auto* i = std::get_if<int>(&*stored)) {
            kept.text = std::to_string(*i);
            kept.isNumber = true;
            kept.number = *i;
        } else if (auto* f = std::get_if<float>(&*stored)) {
            kept.text = text::floatDefault(*f);
            kept.isNumber = true;
            kept.number = *f;
        } else {
            kept.text = std::get<std::string>(*stored);
            // Marked as quoted so that stored text such as 12 remains text and is not taken for
            // the number 12.
            kept.quoted = true;
        }
        s.runner().keep(name, std::move(kept));
        return;
    }
    Target t;
    std::string error;
    // Asked before the finder so that a misspelt class gets the plainer message that no class is
    // registered by that name.
    if (unknownClass(s.word(1), s)) return;
    if (!s.finder().target(s.word(1), t, error)) return s.fail("a class or component to keep a field of", error);
    if (t.viaReference) return s.fail("keep NAME CLASS|OBJECT:CLASS|pref FIELD", "keep " + s.written());
    Value v;
    bool isList = false;
    if (!s.finder().readField(t, s.word(2), v, isList, error)) return s.fail("a field " + s.word(2) + " to keep", error);
    switch (v.type()) {
        case ValueType::Bool:
        case ValueType::Int:
        // Bools and ints are kept as numbers too. The text is what a line would write for them:
        // true for a bool that counts as 1, false for one that counts as 0.
        case ValueType::Float: {
            float f = 0;
            v.toFloat(f);
            int i = 0;
            kept.isNumber = true;
            if (v.type() == ValueType::Float) {
                kept.number = f;
                kept.text = text::floatDefault(f);
            } else {
                // Whole numbers are read through toInt and not taken from the float, which cannot
                // hold each large int: 16777217 would become 16777216.
                v.toInt(i);
                kept.number = v.type() == ValueType::Bool ? (std::get<bool>(v.storage()) ? 1 : 0) : i;
                kept.text = v.type() == ValueType::Bool ? (kept.number ? "true" : "false") : std::to_string(i);
            }
            break;
        }
        case ValueType::Object: {
            // Only the name of the object is kept, not the object, so two objects sharing a name
            // look alike to later lines. An empty reference is kept as the word null.
            ObjectRef r;
            v.toRef(r);
            kept.text = r.get() ? r.get()->name() : "null";
            break;
        }
        case ValueType::String:
            kept.text = v.text();
            kept.quoted = true;
            break;
        default:  // vectors, colours, records: as they print
            kept.text = v.text();
            break;
    }
    s.runner().keep(name, std::move(kept));
}

// Judges once, with no frame passing. A malformed expectation needs no branch of its own, since
// its expected text is already the form the line should have had.
void expect(const Step& s) {
    Check c = s.runner().evaluate(s.command(), 1);
    if (c.ok) s.runner().pass();
    else s.fail(c.expected, c.got);
}

// The receiver of a call through a reference: the referenced component when
// it has the operation, else the first component of that object that does.
Component* receiverOn(const Target& t, const std::string& op, size_t argc) {
    // Operations are matched by name and number of arguments together, so a component with the
    // right name but another count is passed over. Among several that fit, the first in component
    // order is taken.
    if (t.self && t.cls && t.cls->op(op, argc)) return t.self;
    for (const auto& c : t.object->components()) {
        if (c->classInfo() && c->classInfo()->op(op, argc)) return c.get();
    }
    return nullptr;
}

// Finds the target, then the operation by name and argument count, then reads each argument as the
// type its parameter declares, and only then invokes. Nothing in the game has been called if an
// earlier stage fails.
void call(const Step& s) {
    Target t;
    std::string error;
    if (unknownClass(s.word(0), s)) return;
    if (!s.finder().target(s.word(0), t, error)) return s.fail("a class or component to call", error);
    const std::string& opName = s.word(1);
    // The target and the operation are the first two words. "call Shop Buy 3" has three words and
    // so one argument, which is token 2.
    const size_t argc = s.count() - 2;
    Component* self = t.self;
    const ClassInfo* cls = t.cls;
    if (t.viaReference) {
        self = receiverOn(t, opName, argc);
        if (!self) {
            return s.fail("an operation " + opName + " on " + quote(t.object->name()),
                          "none takes " + std::to_string(argc) + " argument(s)");
        }
        // The receiver may be of another class than the one the reference pointed to, so the class
        // must change along with it; otherwise the operation would be looked up on the wrong
        // class.
        cls = self->classInfo();
    }
    const OpInfo* op = cls->op(opName, argc);
    if (!op) {
        return s.fail("an operation " + opName + " with " + std::to_string(argc) + " argument(s) on " + cls->name,
                      cls->hasOp(opName) ? "another number of arguments" : "none by that name");
    }
    // A static operation needs no instance and may be called with none in the scene. For any
    // other, self must be set before invoke is reached.
    if (!op->isStatic && !self) return s.fail("a " + cls->name + " in the scene", "none in " + s.engine().activeSceneName());
    std::vector<Value> args(argc);
    for (size_t i = 0; i < argc; ++i) {
        if (!readValue(s.token(2 + i), {op->params[i], op->paramRecords[i]}, s.finder().resolver(), args[i], error)) {
            return s.fail(error, "call " + s.written());
        }
    }
    try {
        // The scope is opened inside the try, so it is closed again before the handler reports a
        // failed call. Exceptions other than CallFailure are not caught here.
        Engine::CallScope scope(s.engine());
        op->invoke(op->isStatic ? nullptr : self, args);
    } catch (const CallFailure& f) {
        s.fail("a call of " + op->signature(), f.message);
    }
}

void set(const Step& s) {
    Target t;
    std::string error;
    if (unknownClass(s.word(0), s)) return;
    if (!s.finder().target(s.word(0), t, error)) return s.fail("a class or component to set a field of", error);
    if (t.viaReference) return s.fail("set CLASS|OBJECT:CLASS FIELD VALUE", "set " + s.written());
    // Where the field is wrong the line says so; where the value is, it says
    // what the field takes.
    std::string base;
    int index = -1;
    // Takes the name before the first dot, without an index, so for position.x the field position
    // is looked up. Without a dot, find gives npos and substr returns the whole word.
    splitIndex(s.word(1).substr(0, s.word(1).find('.')), base, index);
    if (!s.finder().hasField(t, base)) return s.fail("a field " + base + " on " + t.cls->name, "none by that name");
    Value current;
    bool isList = false;
    // The value read is not used. Reading shows that the full path leads somewhere, so an error
    // from writeField afterwards can be reported against the value.
    if (!s.finder().readField(t, s.word(1), current, isList, error)) return s.fail("a field " + s.word(1) + " to set", error);
    if (!s.finder().writeField(t, s.word(1), s.token(2), error)) s.fail(error, "set " + s.written());
}

// The type a message's argument is read as: that of the first receiver that
// takes one, so `send Manager AddClicks 3` reaches an int parameter as an int.
bool messageArgument(const Step& s, Object& first, bool upwards, Value& out, std::string& error) {
    const std::string& name = s.word(1);
    // Going upwards, the search climbs from the object through its parents, the same way the
    // message will travel. Otherwise it looks at the one object only.
    for (Object* o = &first; o; o = upwards ? o->parent() : nullptr) {
        for (const auto& c : o->components()) {
            const ClassInfo* ci = c->classInfo();
            const OpInfo* op = ci ? ci->op(name, 1) : nullptr;
            // The first receiver decides, even when the word cannot be read as its parameter type;
            // later receivers are not tried and the error is passed back.
            if (op) return readValue(s.token(2), {op->params[0], op->paramRecords[0]}, s.finder().resolver(), out, error);
        }
    }
    bool ok = false;
    // No component takes the message with one argument, so the type is guessed from the word
    // itself. The send still goes ahead if the guess succeeds.
    out = guessValue(s.token(2), s.finder().resolver(), error, ok);
    return ok;
}

void sendWith(const Step& s, bool upwards) {
    std::string error;
    auto r = s.finder().object(s.word(0), error);
    if (!r) return s.fail("an object to send " + s.word(1) + " to", error);
    Value arg;
    // Only a third word brings an argument. Without one, arg stays a default Value and is passed
    // on like that.
    if (s.count() == 3 && !messageArgument(s, *r->get(), upwards, arg, error)) {
        return s.fail(error, std::string(upwards ? "send.up " : "send ") + s.written());
    }
    Engine::CallScope scope(s.engine());
    // Missing receivers are allowed, as they are for the game's own broadcasts.
    if (upwards) r->get()->sendMessageUpwards(s.word(1), arg);
    else r->get()->sendMessage(s.word(1), arg);
}

void send(const Step& s) { sendWith(s, false); }
void sendUp(const Step& s) { sendWith(s, true); }

// The dropdown option a click names: its index, or its text.
bool optionIndex(const Dropdown& dropdown, const Token& at, int& index) {
    // An unquoted number is an index and a quoted one is text: 2 picks the option at index 2,
    // counted from 0, while "2" picks the option that reads 2.
    if (!at.quoted && parseInt(at.text, index)) return true;
    for (size_t i = 0; i < dropdown.options.size(); ++i) {
        if (dropdown.options[i] == at.text) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// With one word the control is pressed at its centre. A second word is an option if the object has
// a dropdown, and otherwise a point on the control. Apart from a plain press of a button, these go
// through the pointer router and need one installed.
void click(const Step& s) {
    const std::string& name = s.word(0);
    std::string error;
    auto r = s.finder().object(name, error);
    if (!r) return s.fail("a control " + quote(name), error);
    Object& o = *r->get();
    // A button named directly in the word is preferred; otherwise the object's own button
    // component is used, and there may be none.
    Button* b = dynamic_cast<Button*>(r->component.get());
    if (!b) b = o.getComponent<Button>();
    PointerRouter* router = s.engine().pointerRouter();
    // These tests come before the router so that an inactive or disabled button is named as the
    // reason, and so that the direct press below respects both states as well.
    if (s.count() == 1 && b) {
        if (!o.activeInHierarchy()) return s.fail("button " + quote(name) + " to be active", "it is inactive");
        if (!b->interactable || !b->enabled()) return s.fail("button " + quote(name) + " to be interactable", "it is not interactable");
    }
    if (!router) {
        if (s.count() == 1 && !b) return s.fail("a button on " + quote(o.name()), "no button");
        if (s.count() == 1 && b) {
            Engine::CallScope scope(s.engine());
            // Without a router nothing can be aimed, so the button is pressed directly. This is
            // the one form of click that works without an installed UI.
            b->press();
            return;
        }
        return s.fail("a UI to press " + quote(name) + " through", "none is installed");
    }
    Engine::CallScope scope(s.engine());
    std::string why;
    if (s.count() == 1) {
        if (!router->click(o, why)) s.fail((b ? "button " : "control ") + quote(name) + " to take a pointer at its centre", why);
        return;
    }
    if (auto* dropdown = o.getComponent<Dropdown>()) {
        int option = -1;
        if (!optionIndex(*dropdown, s.token(1), option)) return s.fail("an option of dropdown " + quote(name), quote(s.word(1)));
        if (!router->choose(o, option, why)) s.fail("dropdown " + quote(name) + " to take option " + s.word(1), why);
        return;
    }
    Value at;
    // Starts at the centre. A single number replaces x only, so "click Slider 0.25" presses at
    // 0.25,0.5, while "0.25,0.9" sets both. The words true and false are turned away as points
    // even if parseNumber would take them.
    glm::vec2 fraction{0.5f};
    if (readValue(s.token(1), {ValueType::Vec2}, s.finder().resolver(), at, error)) {
        at.toVec2(fraction);
    } else if (double x = 0; !s.token(1).quoted && parseNumber(s.word(1), x) && s.word(1) != "true" && s.word(1) != "false") {
        fraction.x = static_cast<float>(x);
    } else {
        return s.fail("a point X or X,Y in 0..1 of " + quote(name), quote(s.word(1)));
    }
    // Both forms meet here, so a pair is held to the same 0..1 range as a single number, edges
    // included.
    if (fraction.x < 0 || fraction.x > 1 || fraction.y < 0 || fraction.y > 1) {
        return s.fail("a point X or X,Y in 0..1 of " + quote(name), quote(s.word(1)));
    }
    if (!router->clickAt(o, fraction, why)) s.fail("control " + quote(name) + " to take a pointer at " + s.word(1), why);
}

void type(const Step& s) {
    std::string error;
    auto r = s.finder().object(s.word(0), error);
    if (!r) return s.fail("a text input " + quote(s.word(0)), error);
    PointerRouter* router = s.engine().pointerRouter();
    // Unlike click, typing has no direct way round the router, so without one the line fails.
    if (!router) return s.fail("a UI to type into " + quote(s.word(0)) + " through", "none is installed");
    Engine::CallScope scope(s.engine());
    std::string why;
    if (!router->type(*r->get(), s.word(1), why)) s.fail("text input " + quote(s.word(0)) + " to take typing", why);
}

// Both ends are resolved before the router is asked for anything, so a missing object is reported
// and no half drag is begun.
void drag(const Step& s) {
    std::string error;
    auto from = s.finder().object(s.word(0), error);
    if (!from) return s.fail("a control to drag from", error);
    auto to = s.finder().object(s.word(1), error);
    if (!to) return s.fail("a control to drag to", error);
    PointerRouter* router = s.engine().pointerRouter();
    if (!router) return s.fail("a UI to drag across", "none is installed");
    Engine::CallScope scope(s.engine());
    std::string why;
    if (!router->drag(*from->get(), *to->get(), why)) s.fail("a drag from " + quote(s.word(0)) + " to " + quote(s.word(1)), why);
}

void inputAxis(const Step& s) {
    double v = 0, seconds = 0;
    if (!parseNumber(s.word(1), v) || !s.seconds(2, seconds)) return s.fail("input.axis NAME VALUE SECONDS", "input.axis " + s.written());
    // Only registers the hold with the input and steps no frame. A later line has to let time pass
    // for the game to see it; the same goes for the other input commands.
    s.engine().input().holdAxis(s.word(0), static_cast<float>(v), seconds);
}

void inputButton(const Step& s) {
    double seconds = 0;
    if (!s.seconds(1, seconds)) return s.fail("input.button NAME SECONDS", "input.button " + s.written());
    s.engine().input().holdButton(s.word(0), seconds);
}

std::string listed(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

bool known(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A key held as the keyboard would hold it: the device mapping turns it into
// the axes and bound buttons it drives, and the UI reads it as its keys.
void inputKey(const Step& s) {
    double seconds = 0;
    // The name is checked before the time, so a misspelt key is answered with the list of names
    // that exist.
    if (!known(Input::keyNames(), s.word(0))) return s.fail("a key name (" + listed(Input::keyNames()) + ")", quote(s.word(0)));
    if (!s.seconds(1, seconds)) return s.fail("input.key KEY SECONDS", "input.key " + s.written());
    s.engine().input().holdKey(s.word(0), seconds);
}

void inputPad(const Step& s) {
    const std::string& name = s.word(0);
    // A name found among the buttons is treated as a button, and the sticks are searched only
    // after that.
    const bool button = known(Input::padButtonNames(), name);
    if (!button && !known(Input::padAxisNames(), name)) {
        return s.fail("a pad button or stick (" + listed(Input::padButtonNames()) + ", " + listed(Input::padAxisNames()) + ")",
                      quote(name));
    }
    double v = 0, seconds = 0;
    // Sticks take -1..1 and buttons 0..1, so -0.5 is valid for a stick and refused for a button.
    if (!parseNumber(s.word(1), v) || v < -1 || v > 1 || (button && v < 0) || !s.seconds(2, seconds)) {
        return s.fail(std::string("input.pad ") + (button ? "BUTTON 0|1" : "STICK -1..1") + " SECONDS", "input.pad " + s.written());
    }
    s.engine().input().holdPad(name, static_cast<float>(v), seconds);
}

void inputMouse(const Step& s) {
    double dx = 0, dy = 0, seconds = 0;
    constexpr double kMostPixels = 1e6;
    // The bound applies to each direction separately and to both signs, so a large movement left
    // or up is refused like one right or down.
    if (!parseNumber(s.word(0), dx) || !parseNumber(s.word(1), dy) || std::fabs(dx) > kMostPixels || std::fabs(dy) > kMostPixels ||
        !s.seconds(2, seconds)) {
        return s.fail("input.mouse DX DY SECONDS (pixels, right and down)", "input.mouse " + s.written());
    }
    s.engine().input().moveMouse({static_cast<float>(dx), static_cast<float>(dy)}, seconds);
}

void timeScale(const Step& s) {
    double v = 0;
    // The scale is read by the same reader as a duration, so it is held to the same rules as the
    // SECONDS of other commands.
    if (!s.seconds(0, v)) return s.fail("time.scale VALUE", "time.scale " + s.written());
    s.engine().time().setTimeScale(static_cast<float>(v));
}

void mark(const Step& s) {
    std::string error;
    auto r = s.finder().object(s.word(0), error);
    if (!r) return s.fail("an object to mark", error);
    // Stored under the word as written, not under the object. The moved expectation looks it up by
    // its own word, so both lines must name the object in the same way. Marking again replaces the
    // earlier position.
    s.runner().marks()[s.word(0)] = r->get()->transform().position();
}

// The device's date, as the game's real-world timers read it.
void clockSet(const Step& s) {
    const auto when = text::parseGeneral(s.word(0));
    if (!when || when->year < 1970 || when->year > 2190) {
        return s.fail("clock.set \"MM/dd/yyyy HH:mm:ss\" (a local date of 1970..2190)", "clock.set " + s.written());
    }
    std::tm tm{};
    // The tm structure counts years from 1900 and months from 0, so March 2024 is stored as 124
    // and 2.
    tm.tm_year = when->year - 1900;
    tm.tm_mon = when->month - 1;
    tm.tm_mday = when->day;
    tm.tm_hour = when->hour;
    tm.tm_min = when->minute;
    tm.tm_sec = when->second;
    // A negative value asks mktime to work out whether daylight saving applies on that date. A 0
    // would declare standard time and shift summer dates by an hour where clocks change.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return s.fail("a date the device can show", quote(s.word(0)));
    s.runner().movedClock();
    DeviceClock::set(DeviceClock::Clock::from_time_t(t));
}

// Moves the clock relative to where it stands. Negative seconds turn it back: 86400 goes one day
// on, -3600 one hour back.
void clockAdvance(const Step& s) {
    double seconds = 0;
    constexpr double kCentury = 100.0 * 365.25 * 86400.0;
    if (!parseNumber(s.word(0), seconds) || std::fabs(seconds) > kCentury) {
        return s.fail("clock.advance SECONDS (at most a century either way)", "clock.advance " + s.written());
    }
    s.runner().movedClock();
    DeviceClock::advance(seconds);
}

void screenshot(const Step& s) {
    std::filesystem::path file;
    std::string why;
    if (!s.runner().outputFile(s.word(0), file, why)) return s.fail(why, "screenshot " + s.written());
    // The picture hook is an empty callable in a run that draws nothing, so it must be tested
    // before it is called.
    const auto& take = s.runner().pictures().take;
    if (!take) return s.fail("a drawn run (--render) to take a screenshot in", "this run is headless and draws nothing");
    if (!take(file, why)) s.fail("a screenshot written to " + file.string(), why);
}

void log(const Step& s) { s.runner().note(s.command().line, s.written()); }

// Functions such as set read their words by index without counting them first, so a row's shape
// has to demand at least the words its function reads. The rows ending in false are those that
// wait, hold a block of lines or take a picture.
constexpr CommandRow kCommands[] = {
    {"prefs.clear", "", prefsClear},
    {"prefs.set", "int|float|string KEY VALUE", prefsSet},
    {"prefs.save", "", prefsSave},
    {"scene.load", "NAME", sceneLoad},
    {"wait", "SECONDS", wait, false},
    {"wait.game", "SECONDS", waitGame, false},
    {"wait.frames", "N", waitFrames, false},
    {"wait.until", "EXPECTATION… timeout SECONDS", waitUntil, false},
    {"repeat", "N", repeat, false},
    {"frame", "", frame, false},
    {"keep", "NAME TARGET FIELD", keep},
    {"expect", "EXPECTATION…", expect},
    {"call", "TARGET OPERATION [ARGS…]", call},
    {"set", "TARGET FIELD VALUE", set},
    {"send", "OBJECT MESSAGE [ARG]", send},
    {"send.up", "OBJECT MESSAGE [ARG]", sendUp},
    {"click", "OBJECT [AT]", click},
    {"type", "OBJECT TEXT", type},
    {"drag", "OBJECT OBJECT", drag},
    {"input.axis", "NAME VALUE SECONDS", inputAxis},
    {"input.button", "NAME SECONDS", inputButton},
    {"input.key", "KEY SECONDS", inputKey},
    {"input.pad", "BUTTON|STICK VALUE SECONDS", inputPad},
    {"input.mouse", "DX DY SECONDS", inputMouse},
    {"time.scale", "VALUE", timeScale},
    {"clock.set", "DATE", clockSet},
    {"clock.advance", "SECONDS", clockAdvance},
    {"mark", "OBJECT", mark},
    {"screenshot", "FILE", screenshot, false},
    {"log", "[TEXT…]", log},
};

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const CommandRow> commands() { return kCommands; }

}  // namespace platform::scenario
