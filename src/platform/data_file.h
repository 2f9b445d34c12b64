#pragma once

// The one reader of the game's data files (levels, the enemy director,
// combat figures, the shop, the menu's links, the window's settings, and
// every data file added later).
//
// What it offers:
// - `DataFile`: a JSON file (or text) opened under the name its log lines
//   give it. A file that cannot be read or is not a JSON object is one line;
//   every read from it then keeps the built-in value.
// - `DataField`: one entry of it, found by key and index ("career[3].time").
//   Each `read` takes a field as one type with its range, over the built-in
//   value the caller passes in: a missing field, a value of another type or
//   one outside the range leaves the built-in value, with one line
//   `FILE: ENTRY: why`. Nothing out of range is taken, nothing is narrowed:
//   whole numbers are compared as 64-bit values before they become an int,
//   and a number past what JSON's parser holds as a whole is refused, never
//   wrapped. `readIf` is the same for a field that may be left out.
// - `parseWhole`: whole-number text ("19") to a value in a range, for
//   fields that hold numbers in text ("19-29"), without exceptions.
//
// It reports and falls back; it never throws and never aborts. What a
// loader does with a refused field (keep the built-in value, keep the
// built-in level at that place) is the loader's: the reader only tells it
// whether the read was taken.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace platform {

class DataFile;

class DataField {
public:
    // A field that is absent: every read of it keeps the built-in value.
    DataField() = default;

    DataField operator[](std::string_view key) const;
    DataField operator[](std::size_t index) const;

    bool present() const { return m_json != nullptr; }
    bool isObject() const;
    bool isList() const;
    // The number of list entries (0 for anything that is not a list).
    std::size_t size() const;
    // The keys of an object, in the file's order (empty for anything else).
    std::vector<std::string> keys() const;
    // "career[3].time"; "the file" for the top level.
    const std::string& entry() const { return m_entry; }

    // Each read keeps `value` (the built-in one) and reports when the field
    // is missing, of another type or outside [lo, hi]; true when it took
    // the file's value.
    bool read(bool& value) const;
    bool read(int& value, int lo, int hi) const;
    bool read(std::int64_t& value, std::int64_t lo, std::int64_t hi) const;
    bool read(float& value, float lo, float hi) const;
    bool read(double& value, double lo, double hi) const;
    // A text; `allowEmpty` false refuses "".
    bool read(std::string& value, bool allowEmpty = false) const;
    // [x, y, z] inside the box [lo, hi].
    bool read(glm::vec3& value, const glm::vec3& lo, const glm::vec3& hi) const;

    // The same for a field that may be left out: absence is no fault and
    // keeps the built-in value without a line.
    template <class T, class... Range>
    bool readIf(T& value, const Range&... range) const {
        return present() && read(value, range...);
    }

    // One line `FILE: ENTRY: why` about this entry (a list that is too
    // short, a kind of objective the game does not know…), followed by what
    // is kept instead when `keeping` named it.
    void bad(std::string_view why) const;

    // This entry and everything below it, with refusals saying they keep
    // `what` ("the built-in spawn points") instead of the one value: for a
    // value made of several fields that falls back as a whole. A loader
    // then stops at the first refusal, so the whole gives one line.
    DataField keeping(std::string what) const;

private:
    friend class DataFile;
    DataField(const DataFile* file, const nlohmann::json* json, std::string entry, std::string keeping = {});
    std::string child(std::string_view key) const;
    // A line for a refused value, naming the value and the built-in one kept.
    void refuse(std::string_view why, const std::string& kept) const;
    bool wholeNumber(std::int64_t& out, std::int64_t lo, std::int64_t hi, const std::string& kept) const;
    bool number(double& out, double lo, double hi, const std::string& kept) const;

    const DataFile* m_file = nullptr;
    const nlohmann::json* m_json = nullptr;
    std::string m_entry;
    std::string m_keeping;
};

class DataFile {
public:
    // Reads `file`; `name` is what the lines call it (the file's own name
    // when empty). `quietWhenMissing`: a file that does not exist is no
    // fault (settings the game writes itself on first use).
    static DataFile open(const std::filesystem::path& file, std::string name = {}, bool quietWhenMissing = false);
    // Reads `text` as the file `name`.
    static DataFile parse(std::string_view text, std::string name);

    DataFile(DataFile&&) noexcept;
    DataFile& operator=(DataFile&&) noexcept;
    ~DataFile();

    // The file was read and holds a JSON object.
    bool usable() const;
    DataField root() const;
    const std::string& name() const { return m_name; }
    // How many lines this file has reported so far.
    int faults() const { return m_faults; }

    // One line `FILE: ENTRY: why` (counted in `faults`).
    void report(std::string_view entry, std::string_view why) const;

private:
    explicit DataFile(std::string name);
    std::string m_name;
    std::unique_ptr<nlohmann::json> m_root;
    mutable int m_faults = 0;
};

// Whole-number text (decimal digits, an optional leading '-') to a value in
// [lo, hi]; nothing for anything else, an 11-digit row number included.
std::optional<std::int64_t> parseWhole(std::string_view text, std::int64_t lo, std::int64_t hi);

}  // namespace platform
