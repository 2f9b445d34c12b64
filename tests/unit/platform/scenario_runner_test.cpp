/*
 * Plays short scenario scripts through ScenarioRunner against a small engine scene, then checks
 * the pass and fail counts and a piece of the printed text. The probe, lamp and note types are
 * registered by name, so a script line can call, set or read them, and the probe's fields hold the
 * traces that later lines look at. The fixture builds the home scene before each test, and play()
 * makes a new runner for each script on the same engine. Scripts played within one test therefore
 * see what earlier ones left in the scene. A table covers the commands, and the tests after it
 * cover load errors, nesting and size limits, file kinds and the device clock.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device_clock.h"
#include "platform/platform.h"
#include "platform/scenario/runner.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// A plain value a script writes as SrNote{amount=3,text="…",from=OBJECT,tint=r,g,b,a}.
struct SrNote {
    // A record comparison looks at just the fields the script names: after Take with amount 3, a
    // text and a tint, comparing with SrNote{amount=3,from=Plain} still holds.
    int amount = 0;
    std::string text;
    // Written in a script as an object path such as Canvas/Plain, and compared by name or by path.
    Ref<Object> from;
    // Four numbers joined by commas inside a list that is itself split by commas, so
    // tint=0,0.5,1,1 checks that a record's fields are cut in the right places.
    glm::vec4 tint{1.0f};
};

// Target of most script lines: its operations change plain fields, and a later expectation reads
// those fields back. Input is copied into fields in onFrame, so a script has to let a frame pass
// between an input line and the check on it.
class SrProbe : public Behaviour {
public:
    // Static, so it outlives scenes and fixtures. The fixture sets it back to zero, or the == 2
    // and == 1 checks would depend on test order.
    static int bumps;

    int count = 0;
    // Stays 0 until the script lets a frame run, which is how a case proves that starting the
    // scene runs no frame. It also measures waits: 3 frames and then 0.5 s give 33, so a second is
    // 60 frames.
    int frames = 0;
    // Starts at 1.5 so that doubling gives exact floats for the == and >= checks: 3 after one
    // Scale 2, 6 after two.
    float ratio = 1.5f;
    float axis = 0.0f;
    bool on = false;
    bool fireHeld = false;
    bool gameWaitDone = false;
    bool started = false;
    std::string title;
    glm::vec3 where{0.0f};
    // Reads as null once the object it names has been removed, which the Vanish case relies on
    // after its frame block ends.
    Ref<Object> target;
    // Lets a script reach a text label through a field, as SrProbe.label, as well as by its path
    // in the scene.
    Ref<Text> label;
    // Compared with a number the list gives its length, and with an index one element. The home
    // scene fills in two, so [5] is out of range and must be reported.
    std::vector<Ref<Object>> items;
    SrNote lastNote;
    // Two default notes from the start, so a script can set notes[1].amount and check that
    // notes[0] kept its 0.
    std::vector<SrNote> notes{SrNote{}, SrNote{}};
    glm::vec4 tint{1.0f};
    bool keyHeld = false;
    bool padHeld = false;
    float stick = 0.0f;

    void Add(int n) { count += n; }
    // Takes a whole record, so it covers both the SrNote{...} argument form and the errors for an
    // unknown type, an unknown field or a plain number in its place.
    void Take(const SrNote& note) { lastNote = note; }
    void Scale(float by) { ratio *= by; }
    void SetTitle(std::string t) { title = std::move(t); }
    // The script passes a path, or a numbered name such as Twin#2, which has to arrive here as a
    // reference to that very object.
    void Aim(Ref<Object> at) { target = at; }
    // Returns at once and leaves the wait running as a sequence, so the next script line can wait
    // alongside it and then look at gameWaitDone.
    void StartGameWait(float seconds) { startSequence(gameWait(seconds)); }
    // Puts the script's own words in the log. The case uses an unusual word, so that a line from
    // elsewhere is unlikely to match.
    void Say(std::string text) { Log::info("the probe says " + text); }
    // Sends the text as part of a progression event, which gives an expect analytics line
    // something to find.
    void Report(std::string text) { scene().engine().analytics().progressionEvent(ProgressionStatus::Complete, text); }
    // Changes the scene from inside a call, then keeps using itself.
    void Go(std::string sceneName) {
        // The scene change must wait until this call has returned. If the old scene went away
        // here, the next line would read scene() and write title on a destroyed object.
        scene().engine().loadScene(sceneName);
        // Written to the probe that is being left. The script then reads the title of the new
        // scene's probe, which is "away", so this text must not show up there.
        title = "leaving " + scene().name();
    }
    // Static, but registered with op() like the members, so scripts can reach it both by call on
    // the class and by send to an object.
    static void Bump() { ++bumps; }
    void Vanish() {
        // Does nothing when the reference is empty. The removal is not immediate: within the same
        // frame block a script can still toggle the target's lamp, and the reference is null after
        // the block.
        if (Object* o = target.get()) scene().destroy(*o);
    }
    // Copies the clock into a field as text in whole seconds. Starting from 23:59:00, an advance
    // of 90 gives 00:00:30 on the next day, and a wait of 1.5 s then shows 00:00:31.
    void ReadClock() { title = text::generalText(text::DateTime::now()); }

protected:
    // Lets a script check that start steps have already run before its first line.
    void onStart() override { started = true; }
    // Samples input once per frame, so after a hold runs out the fields keep their old values
    // until the next frame. The cases wait a full second after a half-second hold for that reason.
    void onFrame(const Frame&) override {
        ++frames;
        fireHeld = scene().engine().input().getButton("Fire");
        axis = scene().engine().input().getAxis("Horizontal");
        keyHeld = scene().engine().input().getKey("R");
        // Buttons and sticks are both read from pad 0, so this is the pad that input.pad lines
        // must drive.
        padHeld = scene().engine().input().getPadButton(0, "A");
        stick = scene().engine().input().getPadAxis(0, "LeftX");
    }

private:
    Sequence gameWait(float seconds) {
        // Cleared first, so a second start does not leave the flag true from an earlier wait.
        gameWaitDone = false;
        // The sequence is suspended here while frames go by. The flag is set on resuming, which is
        // what wait.until watches for.
        co_await waitGame(seconds);
        gameWaitDone = true;
    }
};

// A static member that is not inline needs this one definition. Taking its address for the
// registration below would not link without it.
int SrProbe::bumps = 0;

// A second behaviour class with two instances in the home scene, used to tell apart the ways of
// naming one: SrLamp alone reaches the one on Lamp, SrLamp#newest the one on Lamp2, and
// OBJECT:SrLamp either.
class SrLamp : public Behaviour {
public:
    bool lit = false;
    void Toggle() { lit = !lit; }
};

}  // namespace

// The quoted names are what scripts write, and nothing ties them to the C++ names at compile time.
// Renaming one here breaks the scripts in the table when they run, not the build.
MECHDRIVE_CLASS(SrProbe) {
    // A static has an ordinary pointer rather than a pointer to member, hence its own kind of
    // registration. Scripts read it with the same expect field line as the others.
    cls.staticField("bumps", &SrProbe::bumps)
        .field("count", &SrProbe::count)
        .field("frames", &SrProbe::frames)
        .field("ratio", &SrProbe::ratio)
        .field("axis", &SrProbe::axis)
        .field("on", &SrProbe::on)
        .field("fireHeld", &SrProbe::fireHeld)
        .field("gameWaitDone", &SrProbe::gameWaitDone)
        .field("started", &SrProbe::started)
        .field("title", &SrProbe::title)
        .field("where", &SrProbe::where)
        .field("target", &SrProbe::target)
        .field("label", &SrProbe::label)
        .field("items", &SrProbe::items)
        .field("lastNote", &SrProbe::lastNote)
        .field("notes", &SrProbe::notes)
        .field("tint", &SrProbe::tint)
        .field("keyHeld", &SrProbe::keyHeld)
        .field("padHeld", &SrProbe::padHeld)
        .field("stick", &SrProbe::stick)
        .op("Add", &SrProbe::Add)
        .op("Take", &SrProbe::Take)
        .op("Scale", &SrProbe::Scale)
        .op("SetTitle", &SrProbe::SetTitle)
        .op("Aim", &SrProbe::Aim)
        .op("StartGameWait", &SrProbe::StartGameWait)
        .op("Say", &SrProbe::Say)
        .op("Report", &SrProbe::Report)
        .op("Go", &SrProbe::Go)
        .op("Bump", &SrProbe::Bump)
        .op("Vanish", &SrProbe::Vanish)
        .op("ReadClock", &SrProbe::ReadClock);
}
// These names are the keys allowed inside SrNote{...} and after a dot, as in lastNote.amount. Any
// other key, such as weight, must be reported as not being a field of SrNote.
MECHDRIVE_CLASS(SrNote) {
    cls.field("amount", &SrNote::amount).field("text", &SrNote::text).field("from", &SrNote::from).field("tint", &SrNote::tint);
}
// Scripts also switch enabled on this class, which is not listed here: that field comes with being
// a component.
MECHDRIVE_CLASS(SrLamp) { cls.field("lit", &SrLamp::lit).op("Toggle", &SrLamp::Toggle); }

namespace {

// Manager, a lamp it points at, two markers, and a canvas of a label and
// buttons: one that works, one under an inactive panel, one locked.
void buildHome(Scene& s) {
    // Creation order matters in this function: the cases count on Lamp coming before Lamp2, and on
    // the two Twins being numbered in the order they were made.
    SrProbe& probe = s.createObject("Manager").addComponent<SrProbe>();
    // Gives SrProbe.target something to lead to, so a call can go through a reference and toggle
    // the lamp without naming its object.
    probe.target = Ref<Object>(&s.createObject("Lamp"));
    probe.target->addComponent<SrLamp>();
    s.createObject("Lamp2").addComponent<SrLamp>();
    // Has no behaviour of its own. A plain send to it changes nothing, while send.up climbs to
    // Manager: Add 2 and then Add 5 leave a count of 5, not 7.
    s.createObject("Child", &probe.object());
    // The markers carry no lamp, so a Toggle through items[1] must fail on "M1".
    for (const char* name : {"M0", "M1"}) probe.items.emplace_back(&s.createObject(name));

    Object& canvas = s.createObject("Canvas");
    Text& label = s.createObject("Label", &canvas).addComponent<Text>();
    label.text = "ready";
    probe.label = Ref<Text>(&label);
    // Bound to add 1, so the probe's count equals the number of presses: two clicks give 2.
    s.createObject("AddButton", &canvas).addComponent<Button>().bind(probe, "Add", Value(1));
    Object& panel = s.createObject("Panel", &canvas);
    // Adds 100 rather than 1, so a press that gets through would stand out in the count.
    s.createObject("HiddenButton", &panel).addComponent<Button>().bind(probe, "Add", Value(100));
    // Just the panel is switched off. The button below it still exists but counts as inactive
    // through its parent, which is the difference between expect exists and expect active.
    panel.setActive(false);
    Button& locked = s.createObject("LockedButton", &canvas).addComponent<Button>();
    // Active and visible to the path lookup, yet not to be pressed. The click has to fail with its
    // own message, apart from the inactive case.
    locked.interactable = false;
    locked.bind(probe, "Add", Value(100));
    // Carries neither a button nor a label, so click and expect text must each say what is missing
    // on it.
    s.createObject("Plain", &canvas);
    // Two objects with one name, told apart as Twin#1 and Twin#2. The numbers start at 1, so #0
    // and #3 are both errors, with different messages.
    s.createObject("Twin");
    s.createObject("Twin");
}

// Has a Manager with a probe too, so the same script target resolves after the change of scene.
// The title tells which of the two probes answered.
void buildAway(Scene& s) { s.createObject("Manager").addComponent<SrProbe>().title = "away"; }

// Fixture with an engine and two small scenes. googletest builds a new one for each test and each
// table row, so fields set by one row do not reach the next.
class Scenario : public mdtest::EngineTest {
protected:
    // Copied out of the runner, which is gone by the time a test looks at the outcome.
    struct Result {
        bool loaded = false;
        bool ok = false;
        int passed = 0;
        int failed = 0;
        std::string out;
    };

    Scenario() {
        // Registered first, so it is scene 0. A case loads it back by that index after going to
        // SrAway.
        addScene("SrHome", buildHome);
        addScene("SrAway", buildAway);
        // An EXPECT because googletest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(engine.loadScene("SrHome"));
        SrProbe::bumps = 0;
    }
    // Plays one script from a string. The name given to loadText is the one that messages must
    // print before the line number, as in case.scenario:2:.
    Result play(const std::string& text) {
        std::ostringstream out;
        // Declared after the stream it writes to, so it is destroyed before that stream.
        ScenarioRunner runner(engine, out);
        Result r;
        r.loaded = runner.loadText(text, "case.scenario");
        // Run even if loading failed: the load failures stay in the count, and readable lines can
        // still pass, as the test with an overlong line shows.
        r.ok = runner.run();
        r.passed = runner.passed();
        r.failed = runner.failed();
        r.out = out.str();
        return r;
    }
};

// One row of the table: a script, the exact counts it must end with, and one piece of text to
// find. The piece is matched anywhere in the output, so it does not fix the rest of the wording.
struct ScriptCase {
    const char* name;
    const char* script;
    int passed;
    int failed;
    const char* output;  // a piece of what the run must print
};
// googletest finds this by its name and argument type, and prints the row's name where it would
// otherwise dump the struct's bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// Expectations that hold count as passed, wait.until and until among them, and a failing line of
// any sort as failed. Commands that work count as nothing. An until that does not hold yet counts
// as neither while passes remain. In repeat_nested the inner block runs twice, then once, so count
// is 3 and ratio goes 1.5, 3, 6. That makes two inner untils, one outer until and the last
// expectation: 4 passed.
const ScriptCase kScripts[] = {
    // preferences
    {"prefs_written_and_read",
     "prefs.clear\nprefs.set int Level 3\nprefs.set float Coins 12.5\nprefs.set string Pilot \"Ada Vega\"\n"
     "prefs.save\nexpect pref Level == 3\nexpect pref Coins >= 12.5\nexpect pref Pilot == \"Ada Vega\"\n"
     "expect pref Missing == 0\nexpect pref MissingText == \"\"",
     5, 0, ""},
    {"prefs_bad_int", "prefs.set int Level many", 0, 1, "an integer, not \"many\""},
    {"prefs_bad_type", "prefs.set bool Level 1", 0, 1, "prefs.set int|float|string KEY VALUE"},
    {"prefs_false_expectation", "prefs.set int Level 3\nexpect pref Level == 4", 0, 1,
     "case.scenario:2: expected pref Level == 4 got 3"},
    // scenes
    {"scene_load_by_name_and_index", "scene.load SrAway\nexpect scene == SrAway\nscene.load 0\nexpect scene == SrHome",
     2, 0, ""},
    {"scene_unknown", "scene.load Nowhere", 0, 1, "no such scene in this build"},
    {"scene_false_expectation", "expect scene == SrAway", 0, 1, "got \"SrHome\""},
    {"scene_change_inside_a_call_waits_for_it",
     "call SrProbe Go SrAway\nexpect scene == SrAway\nexpect field SrProbe title == away", 2, 0, ""},
    // waiting
    {"wait_frames_and_seconds",
     "wait.frames 3\nexpect field SrProbe frames == 3\nwait 0.5\nexpect field SrProbe frames == 33", 2, 0, ""},
    {"wait_frames_negative", "wait.frames -1", 0, 1, "expected wait.frames N"},
    {"wait_seconds_malformed", "wait soon", 0, 1, "expected wait SECONDS"},
    {"wait_game", "call SrProbe StartGameWait 0.5\nwait.game 0.5\nexpect field SrProbe gameWaitDone == true", 1, 0,
     ""},
    {"wait_game_paused_fails_and_goes_on", "time.scale 0\nwait.game 1\nexpect time.scale == 0", 1, 1,
     "it stood still (time scale 0)"},
    {"wait_until_already_true", "call SrProbe Add 2\nwait.until field SrProbe count == 2 timeout 1", 1, 0, ""},
    {"wait_until_comes_true",
     "call SrProbe StartGameWait 0.5\nwait.until field SrProbe gameWaitDone == true timeout 1", 1, 0, ""},
    {"wait_until_times_out", "wait.until field SrProbe count == 5 timeout 0.1", 0, 1,
     "expected field SrProbe count == 5 within 0.1 s got 0"},
    {"wait_until_without_timeout", "wait.until field SrProbe count == 5", 0, 1,
     "wait.until EXPECTATION… timeout SECONDS"},
    // A scene's start steps have run before a script looks at it, with no frame yet.
    {"starts_before_the_first_line", "expect field SrProbe started == true\nexpect field SrProbe frames == 0", 2, 0, ""},
    // calls
    {"call_converts_arguments",
     "call SrProbe Add 4\ncall SrProbe Scale 2\ncall SrProbe SetTitle \"two words\"\n"
     "expect field SrProbe count == 4\nexpect field SrProbe ratio == 3\nexpect field SrProbe title == \"two words\"",
     3, 0, ""},
    {"call_unknown_class", "call SrNobody Add 1", 0, 1, "a registered class SrNobody got none by that name"},
    {"call_unknown_operation", "call SrProbe Fly", 0, 1, "an operation Fly with 0 argument(s) on SrProbe got none"},
    {"call_wrong_arity", "call SrProbe Add", 0, 1, "another number of arguments"},
    {"call_bad_argument", "call SrProbe Add lots", 0, 1, "an integer, not \"lots\""},
    {"call_through_a_reference", "call SrProbe.target Toggle\nexpect field SrLamp lit == true", 1, 0, ""},
    {"call_through_a_reference_without_the_operation", "call SrProbe.items[1] Toggle", 0, 1,
     "an operation Toggle on \"M1\""},
    {"call_through_a_missing_element", "call SrProbe.items[5] Toggle", 0, 1, "has 2 element(s), no [5]"},
    {"call_with_an_object_argument", "call SrProbe Aim Canvas/Plain\nexpect field SrProbe target == Plain", 1, 0, ""},
    {"call_with_a_missing_object", "call SrProbe Aim Nowhere", 0, 1, "no object \"Nowhere\""},
    {"call_static", "call SrProbe Bump\ncall SrProbe Bump\nexpect field SrProbe bumps == 2", 1, 0, ""},
    // fields
    {"set_fields",
     "set SrProbe count 7\nset SrProbe on true\nset SrProbe where 1,2,3\nset SrProbe target null\n"
     "expect field SrProbe count == 7\nexpect field SrProbe on == true\n"
     "expect field SrProbe where == \"(1, 2, 3)\"\nexpect field SrProbe target == null",
     4, 0, ""},
    {"set_list_element", "set SrProbe items[1] Canvas/Label\nexpect field SrProbe items[1] == Label", 1, 0, ""},
    {"set_unknown_field", "set SrProbe nothing 1", 0, 1, "a field nothing on SrProbe got none by that name"},
    {"set_bad_value", "set SrProbe count abc", 0, 1, "an integer, not \"abc\""},
    {"set_unknown_class", "set SrGhost count 1", 0, 1, "a registered class SrGhost"},
    // clicks
    {"click_presses", "click Canvas/AddButton\nclick Canvas/AddButton\nexpect field SrProbe count == 2", 1, 0, ""},
    {"click_inactive", "click Canvas/Panel/HiddenButton\nexpect field SrProbe count == 0", 1, 1, "it is inactive"},
    {"click_locked", "click Canvas/LockedButton", 0, 1, "to be interactable"},
    {"click_no_button", "click Canvas/Plain", 0, 1, "a button on \"Plain\" got no button"},
    {"click_nothing", "click Nowhere", 0, 1, "no object \"Nowhere\""},
    // input and time
    {"input_button_held_for_a_while",
     "input.button Fire 0.5\nwait.frames 1\nexpect field SrProbe fireHeld == true\nwait 1\n"
     "expect field SrProbe fireHeld == false",
     2, 0, ""},
    {"input_axis", "input.axis Horizontal -0.5 1\nwait.frames 1\nexpect field SrProbe axis == -0.5", 1, 0, ""},
    {"input_axis_malformed", "input.axis Horizontal left 1", 0, 1, "input.axis NAME VALUE SECONDS"},
    {"time_scale", "time.scale 0.5\nexpect time.scale == 0.5\nexpect time.scale > 1", 1, 1,
     "expected time.scale > 1 got 0.5"},
    {"time_scale_negative", "time.scale -1", 0, 1, "expected time.scale VALUE"},
    // expectations
    {"expect_active_and_exists",
     "expect active Canvas/Panel false\nexpect active Canvas/Panel/HiddenButton false\n"
     "expect exists Canvas/Panel/HiddenButton true\nexpect exists Canvas/Gone false\nexpect active M1 true",
     5, 0, ""},
    {"expect_active_under_an_inactive_parent", "expect active Canvas/Panel/HiddenButton true", 0, 1,
     "false (a parent is inactive)"},
    {"expect_active_of_nothing", "expect active Canvas/Gone true", 0, 1, "no object \"Canvas/Gone\""},
    {"expect_text", "expect text Canvas/Label == \"ready\"\nexpect text SrProbe.label != \"\"", 2, 0, ""},
    {"expect_text_without_a_label", "expect text Canvas/Plain == \"x\"", 0, 1, "no text label on \"Plain\""},
    {"expect_analytics", "call SrProbe Report \"level 1\"\nexpect analytics contains \"level 1\"", 1, 0, ""},
    {"expect_analytics_of_nothing", "expect analytics contains \"never\"", 0, 1, "got no events"},
    {"expect_log", "call SrProbe Say ripple-7731\nexpect log contains ripple-7731", 1, 0, ""},
    {"expect_log_missing", "expect log contains never-written-5512", 0, 1, "got no such line"},
    {"expect_list_length_and_element", "expect field SrProbe items == 2\nexpect field SrProbe items[0] == M0", 2, 0,
     ""},
    {"expect_unknown_field", "expect field SrProbe nothing == 1", 0, 1, "no field nothing on SrProbe"},
    {"expect_unknown_class", "expect field SrGhost count == 1", 0, 1, "no registered class SrGhost"},
    {"expect_incomparable", "expect field SrProbe count == abc", 0, 1, "not comparable with \"abc\""},
    {"expect_malformed_field", "expect field SrProbe", 0, 1, "expected field TARGET FIELD OP VALUE"},
    {"expect_unknown_kind", "expect weather == sunny", 0, 1, "expected an expectation"},
    // records: written as TYPE{FIELD=VALUE,…}, read back field by field
    {"record_argument_round_trips",
     "call SrProbe Take SrNote{amount=3,text=\"two words, one comma\",from=Canvas/Plain,tint=0,0.5,1,1}\n"
     "expect field SrProbe lastNote.amount == 3\nexpect field SrProbe lastNote.text == \"two words, one comma\"\n"
     "expect field SrProbe lastNote.from == Plain\nexpect field SrProbe lastNote.tint == 0,0.5,1,1\n"
     "expect field SrProbe lastNote == SrNote{amount=3,from=Plain}\nexpect field SrProbe lastNote != SrNote{amount=4}",
     6, 0, ""},
    {"record_set_whole_and_by_field",
     "set SrProbe lastNote SrNote{amount=5}\nset SrProbe lastNote.text hello\nset SrProbe notes[1].amount 9\n"
     "expect field SrProbe lastNote == SrNote{amount=5,text=hello}\nexpect field SrProbe notes[1].amount == 9\n"
     "expect field SrProbe notes[0].amount == 0",
     3, 0, ""},
    {"record_unknown_type", "call SrProbe Take Bogus{amount=1}", 0, 1, "a registered record type, not \"Bogus\""},
    {"record_unknown_field", "call SrProbe Take SrNote{weight=1}", 0, 1, "a field of SrNote, not \"weight\""},
    {"record_wrong_kind", "set SrProbe lastNote SrNote{amount=lots}", 0, 1, "SrNote.amount: an integer, not \"lots\""},
    {"record_where_a_number_goes", "call SrProbe Add SrNote{amount=1}", 0, 1, "an integer"},
    {"record_not_a_record", "call SrProbe Take 3", 0, 1, "a record SrNote{FIELD=VALUE,…}"},
    {"record_subfield_of_a_number", "expect field SrProbe count.amount == 1", 0, 1, "a record to read .amount of"},
    // colours: r,g,b,a in 0..1
    {"colour_round_trips",
     "set SrProbe tint 0.5,0.25,1,0.75\nexpect field SrProbe tint == 0.5,0.25,1,0.75\n"
     "expect field SrProbe tint != 0.5,0.25,1,1\nexpect field Canvas/Label:Text color == 1,1,1,1",
     3, 0, ""},
    {"colour_out_of_range", "set SrProbe tint 2,0,0,1", 0, 1, "a colour r,g,b,a of numbers in 0..1"},
    {"colour_has_no_order", "expect field SrProbe tint > 0,0,0,0", 0, 1, "== or !="},
    // OBJECT:CLASS names one component of one object
    {"component_of_a_named_object",
     "call Lamp2:SrLamp Toggle\nexpect field Lamp2:SrLamp lit == true\nexpect field Lamp:SrLamp lit == false\n"
     "set Lamp:SrLamp lit true\nexpect field SrLamp lit == true\nexpect field Manager:SrProbe items[1] == M1",
     4, 0, ""},
    {"component_missing_on_the_object", "call Canvas/Plain:SrLamp Toggle", 0, 1, "no SrLamp on \"Plain\""},
    {"component_of_an_unknown_class", "expect field Lamp:Lampshade lit == true", 0, 1,
     "a registered component class after ':', not \"Lampshade\""},
    {"component_text_by_name", "expect text Canvas/Label:Text == \"ready\"", 1, 0, ""},
    // send delivers by name to every behaviour of the object
    {"send_to_an_object",
     "send Manager Add 3\nsend Manager Take SrNote{amount=2}\nsend Manager NobodyListens 1\nsend Manager Bump\n"
     "expect field SrProbe count == 3\nexpect field SrProbe lastNote.amount == 2\nexpect field SrProbe bumps == 1",
     3, 0, ""},
    {"send_up_through_the_parents", "send Manager/Child Add 2\nsend.up Manager/Child Add 5\nexpect field SrProbe count == 5",
     1, 0, ""},
    {"send_wrong_kind", "send Manager Add lots", 0, 1, "an integer, not \"lots\""},
    {"send_to_nothing", "send Nowhere Add 1", 0, 1, "no object \"Nowhere\""},
    // counts of active instances
    {"count_active_instances",
     "expect count SrLamp == 2\nexpect count SrProbe == 1\ncall SrProbe.target Toggle\nexpect count SrLamp >= 2", 3, 0, ""},
    {"count_unknown_class", "expect count Ghost == 0", 0, 1, "no registered component class \"Ghost\""},
    // held keys
    {"input_key_held", "input.key R 0.5\nwait.frames 1\nexpect field SrProbe keyHeld == true\nwait 1\n"
     "expect field SrProbe keyHeld == false", 2, 0, ""},
    {"input_key_unknown_lists_the_known", "input.key Wkey 1", 0, 1, "expected a key name (A, B, C,"},
    {"input_key_malformed", "input.key W forever", 0, 1, "expected input.key KEY SECONDS"},
    {"input_pad_held", "input.pad A 1 0.5\ninput.pad LeftX -0.5 0.5\nwait.frames 1\nexpect field SrProbe padHeld == true\n"
     "expect field SrProbe stick == -0.5\nwait 1\nexpect field SrProbe padHeld == false\nexpect field SrProbe stick == 0", 4, 0, ""},
    {"input_pad_unknown", "input.pad Z 1 1", 0, 1, "expected a pad button or stick (A, B, X,"},
    {"input_pad_out_of_range", "input.pad LeftX 2 1\ninput.pad A -1 1", 0, 2, "expected input.pad STICK -1..1 SECONDS"},
    {"input_mouse_parses", "input.mouse 120 -40 0.5\ninput.mouse 5 5 0", 0, 0, ""},
    {"input_mouse_malformed", "input.mouse left 0 1\ninput.mouse 1e30 0 1", 0, 2, "expected input.mouse DX DY SECONDS"},
    // transforms, distances and headings
    {"transform_set_and_read",
     "set Lamp:Transform position 1,2,3\nexpect field Lamp:Transform position == 1,2,3\n"
     "expect field Lamp:Transform position.y == 2\nexpect field Lamp:Transform localPosition == 1,2,3\n"
     "set Lamp:Transform rotation 0,90,0\nexpect field Lamp:Transform rotation.y == 90\n"
     "expect field Lamp:Transform forward.x > 0.999\nset Lamp:Transform localScale 2,2,2\n"
     "expect field Lamp:Transform localScale == 2,2,2",
     6, 0, ""},
    {"transform_unknown_field", "expect field Lamp:Transform size == 1", 0, 1, "no field size on Transform (position, rotation,"},
    {"transform_forward_is_read_only", "set Lamp:Transform forward 1,0,0", 0, 1, "Transform.forward follows rotation"},
    {"transform_bad_vector", "set Lamp:Transform position 1,2", 0, 1, "set Lamp:Transform position 1,2"},
    {"transform_of_nothing", "expect field Nowhere:Transform position == 0,0,0", 0, 1, "no object \"Nowhere\""},
    {"distance_between_objects",
     "set Lamp:Transform position 3,0,4\nexpect distance Lamp Lamp2 == 5\nexpect distance Lamp Lamp2 < 1", 1, 1,
     "expected distance Lamp Lamp2 < 1 got 5 m"},
    {"distance_to_nothing", "expect distance Lamp Nowhere < 1", 0, 1, "no object \"Nowhere\""},
    {"distance_malformed", "expect distance Lamp Lamp2 near 1", 0, 1, "expected distance OBJECT OBJECT OP METRES"},
    {"moved_since_the_mark",
     "mark Lamp\nset Lamp:Transform position 0,0,2\nexpect moved Lamp == 2\nexpect moved Lamp > 3", 1, 1,
     "expected moved Lamp > 3 got 2 m"},
    {"moved_without_a_mark", "expect moved Lamp2 > 0", 0, 1, "expected a mark Lamp2 line before expect moved Lamp2"},
    {"mark_nothing", "mark Nowhere", 0, 1, "expected an object to mark"},
    {"facing_an_object_and_a_direction",
     "set Lamp2:Transform position 0,5,10\nexpect facing Lamp Lamp2 < 1\nexpect facing Lamp 1,0,0 == 90\n"
     "set Lamp:Transform rotation 0,180,0\nexpect facing Lamp Lamp2 == 180\nexpect facing Lamp Lamp2 < 20",
     3, 1, "expected facing Lamp Lamp2 < 20 got 180 degrees"},
    {"facing_malformed", "expect facing Lamp Lamp2 about 1", 0, 1, "expected facing OBJECT OBJECT|DIRECTION OP DEGREES"},
    // every component can be switched off and on
    {"enabled_on_any_component",
     "set Lamp:SrLamp enabled false\nexpect field Lamp:SrLamp enabled == false\nexpect count SrLamp == 1\n"
     "set Lamp:SrLamp enabled true\nexpect count SrLamp == 2",
     3, 0, ""},
    {"enabled_takes_a_bool", "set Lamp:SrLamp enabled maybe", 0, 1, "set Lamp:SrLamp enabled maybe"},
    // pictures: a headless run draws nothing; names stay in the output folder
    {"screenshot_headless", "screenshot shot.png", 0, 1, "got this run is headless and draws nothing"},
    {"screenshot_climbing_out", "screenshot ../shot.png\nscreenshot /shot.png", 0, 2, "expected a file name inside the output folder"},
    {"picture_without_a_reader", "expect picture shot.png colours > 1", 0, 1, "expected a run that can read pictures"},
    {"picture_malformed", "expect picture shot.png hue > 1", 0, 1, "expected picture FILE colours|brightness OP VALUE"},
    // the device clock, which real-world timers read
    {"clock_set_and_advance",
     "clock.set \"01/02/2027 23:59:00\"\ncall SrProbe ReadClock\nexpect field SrProbe title == \"01/02/2027 23:59:00\"\n"
     "clock.advance 90\ncall SrProbe ReadClock\nexpect field SrProbe title == \"01/03/2027 00:00:30\"\n"
     "wait 1.5\ncall SrProbe ReadClock\nexpect field SrProbe title == \"01/03/2027 00:00:31\"\n"
     "clock.advance -86400\ncall SrProbe ReadClock\nexpect field SrProbe title == \"01/02/2027 00:00:31\"",
     4, 0, ""},
    {"clock_set_malformed", "clock.set tomorrow\nclock.set \"02/30/2027 10:00:00\"\nclock.set \"01/01/1900 00:00:00\"", 0, 3,
     "expected clock.set \"MM/dd/yyyy HH:mm:ss\""},
    {"clock_advance_malformed", "clock.advance soon\nclock.advance 1e12", 0, 2, "expected clock.advance SECONDS"},
    // one frame
    {"frame_runs_its_lines_in_one_frame",
     "frame\n  expect field SrProbe frames == 1\n  call SrProbe Add 1\n  call SrProbe Add 1\nend\n"
     "expect field SrProbe frames == 1\nexpect field SrProbe count == 2",
     3, 0, ""},
    {"frame_before_the_removals",
     "frame\n  call SrProbe Vanish\n  call SrProbe.target Toggle\nend\nexpect field SrProbe target == null", 1, 0, ""},
    {"frame_refuses_waits", "frame\n  wait 1\n  repeat 2\n  until scene == SrHome\nend", 0, 2,
     "expected a line that runs inside one frame"},
    // telling objects apart
    {"numbered_objects",
     "set Twin#2:Transform position 1,0,0\nexpect field Twin#2:Transform position.x == 1\n"
     "expect field Twin#1:Transform position.x == 0\nexpect distance Twin#1 Twin#2 == 1",
     3, 0, ""},
    {"numbered_past_the_count", "mark Twin#3", 0, 1, "only 2 object(s) named \"Twin\" in scene SrHome, no #3"},
    {"numbered_from_one", "mark Twin#0", 0, 1, "NAME#N with N from 1"},
    {"newest_instance",
     "expect field SrLamp#newest lit == false\nset Lamp2:SrLamp lit true\nexpect field SrLamp#newest lit == true", 2, 0, ""},
    {"newest_of_no_class", "expect field Ghost#newest lit == true", 0, 1, "a registered component class before #newest"},
    {"references_by_identity",
     "call SrProbe Aim Twin#2\nexpect field SrProbe target == Twin\nexpect field SrProbe target == Twin#2\n"
     "expect field SrProbe target != Twin#1\nexpect field SrProbe target == Twin#1",
     3, 1, "got \"Twin\" (another object than Twin#1)"},
    // kept values
    {"keep_a_field",
     "call SrProbe Add 5\nkeep n SrProbe count\ncall SrProbe Add 3\nexpect field SrProbe count == $n+3\n"
     "expect field SrProbe count > $n\ncall SrProbe Add $n\nexpect field SrProbe count == 13\n"
     "expect field SrProbe count == $n-1",
     3, 1, "expected field SrProbe count == 4 got 13"},
    {"keep_a_pref", "prefs.set int Coins 100\nkeep coins pref Coins\nprefs.set int Coins 900\nexpect pref Coins == $coins+800", 1, 0,
     ""},
    {"keep_a_text", "call SrProbe SetTitle \"two words\"\nkeep t SrProbe title\nexpect field SrProbe title == $t", 1, 0, ""},
    {"keep_a_vector_for_a_heading",
     "set Lamp2:Transform rotation 0,90,0\nkeep look Lamp2:Transform forward\nexpect facing Lamp $look == 90", 1, 0, ""},
    {"kept_unknown", "expect field SrProbe count == $nothing", 0, 1, "expected a kept value $nothing"},
    {"kept_text_is_no_number", "call SrProbe SetTitle x\nkeep t SrProbe title\nexpect field SrProbe count == $t+1", 0, 1,
     "$t to be a number"},
    {"keep_bad_name", "keep bad-name SrProbe count", 0, 1, "keep NAME TARGET FIELD (a NAME of letters"},
    {"keep_unknown_field", "keep n SrProbe nothing", 0, 1, "no field nothing on SrProbe"},
    // limits
    {"repeat_too_many", "repeat 1000001\n  call SrProbe Add 1\nuntil field SrProbe count > 0", 0, 1, "expected repeat N (1..1000000)"},
    {"time_scale_held_to_100", "time.scale 1000\nexpect time.scale == 100\nwait.frames 3\nexpect log contains \"is more than 100\"",
     2, 0, ""},
    {"click_without_a_ui_needs_a_button", "click Canvas/Plain 0.5", 0, 1, "none is installed"},
    // blocks, comments, the rest
    {"repeat_until_holds",
     "repeat 5\n  call SrProbe Add 1\nuntil field SrProbe count >= 3\nexpect field SrProbe count == 3", 2, 0, ""},
    {"repeat_until_never", "repeat 2\n  call SrProbe Add 1\nuntil field SrProbe count >= 3", 0, 1,
     "expected field SrProbe count >= 3 after 2 passes got 2"},
    {"repeat_nested",
     "repeat 3\n  repeat 10\n    call SrProbe Add 1\n  until field SrProbe count >= 2\n  call SrProbe Scale 2\n"
     "until field SrProbe ratio >= 6\nexpect field SrProbe count == 3",
     4, 0, ""},
    {"repeat_zero", "repeat 0\n  call SrProbe Add 1\nuntil field SrProbe count == 1", 0, 1, "expected repeat N"},
    {"repeat_until_malformed", "repeat 3\n  call SrProbe Add 1\nuntil field SrProbe", 0, 1,
     "expected field TARGET FIELD OP VALUE"},
    {"unknown_command", "teleport SrProbe", 0, 1, "unknown command \"teleport\""},
    {"log_prints", "log hello there", 0, 0, "case.scenario:1: hello there"},
    {"comments_and_blank_lines", "# only a comment\n\n   \nexpect scene == SrHome # trailing words", 1, 0, ""},
    {"failures_do_not_stop_the_run",
     "call SrNobody X\nteleport\nset SrProbe count many\ncall SrProbe Add 1\nexpect field SrProbe count == 1", 1, 3,
     "case.scenario:3:"},
};

// Joins the fixture with the table row, so each row runs as a test of its own with a freshly built
// scene.
class ScenarioScripts : public Scenario, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScenarioScripts, PassAndFailAsTheyShould) {
    const ScriptCase& c = GetParam();
    const Result r = play(c.script);
    // Adds the script's whole output to the message of any check below that fails.
    SCOPED_TRACE(r.out);
    // A bad argument or an unknown command is a failure of the run, not of loading, so the rows
    // that expect failures must load as well.
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.passed, c.passed);
    EXPECT_EQ(r.failed, c.failed);
    // The result depends on failures alone. A script that checks nothing, such as log_prints with
    // 0 and 0, still counts as ok.
    EXPECT_EQ(r.ok, c.failed == 0);
    EXPECT_NE(r.out.find(c.output), std::string::npos) << "missing: " << c.output;
    // The totals must be the very last thing printed, newline included.
    const std::string closing = std::to_string(c.passed) + " passed, " + std::to_string(c.failed) + " failed\n";
    // The length is tested first because the subtraction is unsigned and would wrap on shorter
    // output, making substr throw. Short output is compared whole instead, so the message shows
    // what was printed.
    EXPECT_EQ(r.out.size() >= closing.size() ? r.out.substr(r.out.size() - closing.size()) : r.out, closing);
}

// The row's name becomes the last part of the test's name, so googletest needs it to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, ScenarioScripts, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// Unlike a bad command, a block or quote left open makes the load itself fail. The message names
// the line to blame, which for an unclosed block is the one that opened it.
TEST_F(Scenario, BrokenBlocksAndQuotesFailAtLoadNamingTheirLine) {
    struct Case {
        const char* script;
        int failed;
        const char* output;
    };
    // Running after the failed load must not report the same fault again, so most rows expect one
    // failure. The repeat closed by end expects two: the end has no frame to close, and the repeat
    // still has no until.
    const Case cases[] = {
        // Reported once, where the file is read.
        {"expect scene == SrHome\nrepeat 3\n  call SrProbe Add 1", 1,
         "case.scenario:2: expected an until closing this repeat"},
        {"repeat 3\n  call SrProbe Add 1\nuntil", 1, "case.scenario:3: expected until EXPECTATION got an empty until"},
        {"until field SrProbe count == 1", 1, "case.scenario:1: expected a repeat before until"},
        {"call SrProbe Take SrNote{amount=1", 1, "case.scenario:1: expected a closing '}'"},
        {"expect scene == SrHome\nexpect text Canvas/Label == \"open", 1, "case.scenario:2: expected a closing quote"},
        {"frame\n  call SrProbe Add 1", 1, "case.scenario:1: expected an end closing this frame got end of file"},
        {"end", 1, "case.scenario:1: expected a frame before end got end without frame"},
        {"repeat 2\n  call SrProbe Add 1\nend", 2, "case.scenario:3: expected a frame before end got end closing a repeat"},
        {"frame\nuntil scene == SrHome\nend", 1, "case.scenario:2: expected a repeat before until got until closing a frame"},
    };
    // All the scripts share one engine and scene, so the checks keep to the load result, the
    // failure count and the text, which do not depend on what earlier rows did to the probe.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Result r = play(c.script);
        EXPECT_FALSE(r.loaded);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failed, c.failed);
        EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
    }
}

TEST_F(Scenario, CountsOnlyActiveInstances) {
    // Both lamps are active in the home scene, as another case checks with a count of 2. Switching
    // off the object, not the component, must bring the count down to 1.
    engine.activeScene()->findPath("Lamp2")->setActive(false);
    const Result r = play("expect count SrLamp == 1");
    EXPECT_EQ(r.passed, 1) << r.out;
}

TEST_F(Scenario, AGameWaitWhilePausedGivesUpWithinABoundedNumberOfFrames) {
    // Taken before the script so that the difference covers just the frames this run used.
    const uint64_t before = engine.time().frameCount();
    // The last line runs after the failed wait. It shows both that the script went on and that
    // frames did pass while game time stood still.
    const Result r = play("time.scale 0\nwait.game 2\nexpect field SrProbe frames > 0");
    const uint64_t ran = engine.time().frameCount() - before;
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(r.passed, 1);
    EXPECT_GT(ran, 0u);
    // Comes to 3000 frames. Two seconds are 120 frames at normal speed, so the limit is loose: it
    // is there to catch a wait that goes on without end, not to fix the exact number.
    EXPECT_LE(ran, 2u * 60u * 20u + 600u);
}

}  // namespace

namespace {

std::string nested(int depth) {
    // Every until holds from the start, so however deep, a block runs once.
    std::string text = "call SrProbe Add 1\n";
    for (int i = 0; i < depth; ++i) text += "repeat 2\n";
    text += "log innermost\n";
    // One until for each repeat, so the blocks balance at whatever depth and the limit is the one
    // thing that can be wrong with the script.
    for (int i = 0; i < depth; ++i) text += "until field SrProbe count > 0\n";
    return text + "expect scene == SrHome\n";
}

}  // namespace

TEST_F(Scenario, BlocksNestSixtyFourDeepAndADeeperOneIsOneLine) {
    // The deepest nesting allowed has to load and run without a failure, which fixes the limit
    // from below. Depth 65 then fixes it from above.
    const Result ok = play(nested(64));
    EXPECT_TRUE(ok.loaded) << ok.out;
    EXPECT_EQ(ok.failed, 0) << ok.out;
    // Deep enough to overflow the stack if it were run: one line, the lines
    // inside left out, the rest of the file read as written.
    for (int depth : {65, 20000}) {
        SCOPED_TRACE(depth);
        const Result r = play(nested(depth));
        // The rest of the script may still run, but a block that is too deep makes the load as a
        // whole report false.
        EXPECT_FALSE(r.loaded);
        // One failure even at depth 20000, so the repeats and untils inside the refused block must
        // not be reported one by one. The output is cut to 400 characters to keep a failing test
        // readable.
        EXPECT_EQ(r.failed, 1) << r.out.substr(0, 400);
        // Both depths must name the same place: the first repeat past the limit, not the innermost
        // one.
        EXPECT_NE(r.out.find("case.scenario:66: expected blocks nested at most 64 deep got a repeat at depth 65"), std::string::npos)
            << r.out.substr(0, 400);
    }
}

TEST_F(Scenario, ALineLongerThanSixtyFourKilobytesIsOneLine) {
    // "log " is 4 bytes and the filler 70000, which gives the 70004 in the message, above the
    // limit of 64 * 1024 = 65536.
    const Result r = play("expect scene == SrHome\nlog " + std::string(70000, 'x') + "\nexpect scene == SrHome");
    EXPECT_FALSE(r.loaded);
    // The lines before and after the overlong one still run and pass, though the load reported
    // false.
    EXPECT_EQ(r.passed, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_NE(r.out.find("case.scenario:2: expected a line of at most 65536 bytes got one of 70004"), std::string::npos) << r.out;
}

TEST_F(Scenario, OnlyARegularFileOfBoundedSizeIsReadAsAScenario) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("scenario-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Begins with a valid line, the same as the one in fine.scenario, so its size is the one
    // reason to refuse it. The temporary stream is closed at the end of its statement, before the
    // file is resized.
    const auto huge = folder / "huge.scenario";
    { std::ofstream(huge) << "expect scene == SrHome\n"; }
    // 17 * 1024 * 1024 is 17825792, the number in the expected message, and one megabyte over the
    // limit.
    std::filesystem::resize_file(huge, 17u * 1024u * 1024u);  // sparse: no 17 MB written
    // The file that must load and pass, which shows that the refusals are not caused by the folder
    // or by the way the test reads files.
    const auto fine = folder / "fine.scenario";
    { std::ofstream(fine) << "expect scene == SrHome\n"; }
    struct Case {
        std::filesystem::path file;
        bool loads;
        const char* output;
    };
    // The device in the second row never reaches an end of file, so it has to be refused by its
    // kind. Reading it first to find its size would not finish.
    const Case cases[] = {
        {folder, false, "is a folder"},
        {"/dev/urandom", false, "is not a regular file"},
        {huge, false, "expected a scenario file of at most 16 MB got one of 17825792 bytes"},
        {folder / "missing.scenario", false, "cannot open"},
        {fine, true, "1 passed, 0 failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::ostringstream out;
        // Made by hand because play() goes through loadText, and the checks on kind and size
        // belong to loadFile.
        ScenarioRunner runner(engine, out);
        EXPECT_EQ(runner.loadFile(c.file), c.loads);
        // After a refused file this has no lines to run, and the count below must still be 1: the
        // load failure is kept and not added a second time.
        runner.run();
        EXPECT_EQ(runner.failed(), c.loads ? 0 : 1);
        EXPECT_NE(out.str().find(c.output), std::string::npos) << out.str();
    }
    // Reached even when a check above fails, since those are EXPECTs and do not leave the test
    // early.
    std::filesystem::remove_all(folder);
}

TEST_F(Scenario, TheDeviceClockGoesBackToTheSystemWhenTheRunEnds) {
    // A date decades away, so a clock left set after the run could not be mistaken for the real
    // time.
    const Result r = play("clock.set \"06/01/1980 12:00:00\"\ncall SrProbe ReadClock\nexpect field SrProbe title == \"06/01/1980 12:00:00\"");
    EXPECT_EQ(r.passed, 1) << r.out;
    // Compares the clock that scripts can move with the underlying one. The two are read one after
    // the other, so a small difference is normal.
    const auto drift = DeviceClock::now() - DeviceClock::Clock::now();
    // The absolute value is taken because a clock left in 1980 would give a large negative drift,
    // which would pass a plain less-than.
    EXPECT_LT(std::chrono::abs(drift), std::chrono::seconds(5));
}
