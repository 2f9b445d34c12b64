/*
 * Loads a JSON object and hands out its entries through checked reads, which leave the caller's
 * value as it was when an entry is missing, of the wrong kind or out of range. DataFile::open
 * reads the bytes and passes them to parse, which keeps a tree only when the text is a JSON
 * object. Indexing from root() yields fields that point into that tree and carry their own path,
 * so a refusal can name the entry and the value kept. Those refusals reach DataFile::report, which
 * counts and logs them. parseWhole stands apart: it reads plain text and logs nothing.
 */
#include "platform/data_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <iterator>

#include "platform/log.h"

namespace platform {

namespace {

using nlohmann::json;

// For messages only: %g keeps six significant digits, so a float 0.1 widened to double shows as
// 0.1, while 1234567 shows as 1.23457e+06.
std::string shown(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string shown(const glm::vec3& v) { return "[" + shown(v.x) + ", " + shown(v.y) + ", " + shown(v.z) + "]"; }

// The refused value as the file wrote it, cut short when it is long.
std::string asWritten(const json& j) {
    std::string text = j.dump();
    // 37 characters plus the three dots make 40, so a shortened value is no longer than the
    // longest one shown whole.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

const char* kindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "true or false";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        // Signed, unsigned and floating numbers are separate types in the library; all of them
        // land here.
        default: return "a number";
    }
}

}  // namespace

// ---- DataFile ----------------------------------------------------------------------------------------------

DataFile::DataFile(std::string name) : m_name(std::move(name)) {}
// The moves and the destructor are defined here, where the json type is complete, because
// destroying m_root needs its full definition.
DataFile::DataFile(DataFile&&) noexcept = default;
DataFile& DataFile::operator=(DataFile&&) noexcept = default;
DataFile::~DataFile() = default;

DataFile DataFile::open(const std::filesystem::path& file, std::string name, bool quietWhenMissing) {
    if (name.empty()) name = file.filename().string();
    if (name.empty()) name = "the data file";
    std::error_code ec;
    // The error_code overload keeps a failed lookup from throwing; such a path counts as missing.
    // quietWhenMissing silences only this case: a file that exists but cannot be opened or parsed
    // is still reported.
    if (file.empty() || !std::filesystem::exists(file, ec)) {
        DataFile out(std::move(name));
        if (!quietWhenMissing) out.report("the file", "is missing; every built-in value is kept");
        return out;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file passes this test and goes on to parse, which reports it as invalid JSON.
    if (!in.is_open() || in.bad()) {
        DataFile out(std::move(name));
        out.report("the file", "cannot be read; every built-in value is kept");
        return out;
    }
    return parse(text, std::move(name));
}

DataFile DataFile::parse(std::string_view text, std::string name) {
    DataFile out(std::move(name));
    // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
    // tested before the root is used.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        out.report("the file", "is not valid JSON; every built-in value is kept");
    } else if (!root.is_object()) {
        out.report("the file", "is not a JSON object; every built-in value is kept");
    } else {
        out.m_root = std::make_unique<json>(std::move(root));
    }
    return out;
}

bool DataFile::usable() const { return m_root != nullptr; }

// The field holds a pointer to this DataFile and one into its tree, so the file must outlive its
// fields and stay where it is while they are in use. For an unusable file the field holds no
// value, and reads through it fail.
DataField DataFile::root() const { return DataField(this, m_root.get(), "the file"); }

void DataFile::report(std::string_view entry, std::string_view why) const {
    ++m_faults;
    Log::error(m_name + ": " + std::string(entry) + ": " + std::string(why));
}

// ---- DataField ---------------------------------------------------------------------------------------------

DataField::DataField(const DataFile* file, const json* j, std::string entry, std::string keeping)
    : m_file(file), m_json(j), m_entry(std::move(entry)), m_keeping(std::move(keeping)) {}

// Returns a copy with its own text for what is kept. Fields indexed from it inherit that text,
// which replaces the current value in their refusals.
DataField DataField::keeping(std::string what) const { return DataField(m_file, m_json, m_entry, std::move(what)); }

// The root's label is dropped from paths: root()["a"][2]["b"] is named "a", then "a[2]", then
// "a[2].b".
std::string DataField::child(std::string_view key) const {
    if (m_entry.empty() || m_entry == "the file") return std::string(key);
    return m_entry + "." + std::string(key);
}

// A missing key, or a parent that is no object, still gives a field, only without a value. Lookups
// can therefore be chained without checks, and the complaint comes once a read is tried, with the
// full path.
DataField DataField::operator[](std::string_view key) const {
    const json* found = nullptr;
    if (m_json && m_json->is_object()) {
        auto it = m_json->find(key);
        if (it != m_json->end()) found = &*it;
    }
    return DataField(m_file, found, child(key), m_keeping);
}

DataField DataField::operator[](std::size_t index) const {
    const json* found = m_json && m_json->is_array() && index < m_json->size() ? &(*m_json)[index] : nullptr;
    const std::string base = m_entry == "the file" ? std::string() : m_entry;
    return DataField(m_file, found, base + "[" + std::to_string(index) + "]", m_keeping);
}

bool DataField::isObject() const { return m_json && m_json->is_object(); }
bool DataField::isList() const { return m_json && m_json->is_array(); }
std::size_t DataField::size() const { return isList() ? m_json->size() : 0; }

// The library's default object type is sorted by key, so the names come in that order and not in
// the file's.
std::vector<std::string> DataField::keys() const {
    std::vector<std::string> out;
    if (!isObject()) return out;
    for (const auto& item : m_json->items()) out.push_back(item.key());
    return out;
}

// For faults the caller finds itself. Unlike refuse, it reports even when the file is unusable,
// and it mentions a kept value only if keeping() set one.
void DataField::bad(std::string_view why) const {
    std::string line(why);
    if (!m_keeping.empty()) line += "; keeping " + m_keeping;
    if (m_file) m_file->report(m_entry, line);
    else Log::error(m_entry + ": " + line);
}

void DataField::refuse(std::string_view why, const std::string& kept) const {
    // A file that could not be read at all has said so once already.
    if (m_file && !m_file->usable()) return;
    const std::string line = std::string(why) + "; keeping " + (m_keeping.empty() ? kept : m_keeping);
    if (m_file) m_file->report(m_entry, line);
    else Log::error(m_entry + ": " + line);
}

// Writes out only on success. A JSON null is a value that is present, so it is refused for its
// kind and not as missing.
bool DataField::wholeNumber(std::int64_t& out, std::int64_t lo, std::int64_t hi, const std::string& kept) const {
    if (!m_json) {
        refuse("is missing", kept);
        return false;
    }
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    std::int64_t v = 0;
    // Has to come before the is_number_integer test, which is also true for unsigned values. The
    // parser stores non-negative integers as unsigned, and one above the int64 maximum would turn
    // negative in the cast.
    if (m_json->is_number_unsigned()) {
        const std::uint64_t u = m_json->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            refuse(asWritten(*m_json) + " is outside " + range, kept);
            return false;
        }
        v = static_cast<std::int64_t>(u);
    } else if (m_json->is_number_integer()) {
        v = m_json->get<std::int64_t>();
    } else if (m_json->is_number_float()) {
        // 500.0 is a whole number written with a point; 5.5 and 1e30 are not
        // whole numbers the game can hold.
        const double d = m_json->get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) {
            refuse(asWritten(*m_json) + " is not a whole number", kept);
            return false;
        }
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
            refuse(asWritten(*m_json) + " is outside " + range, kept);
            return false;
        }
        v = static_cast<std::int64_t>(d);
    } else {
        refuse(std::string("is ") + kindOf(*m_json) + ", not a whole number", kept);
        return false;
    }
    if (v < lo || v > hi) {
        refuse(asWritten(*m_json) + " is outside " + range, kept);
        return false;
    }
    out = v;
    return true;
}

// Both bounds are inclusive, and integers are accepted too: 5 reads as 5.0.
bool DataField::number(double& out, double lo, double hi, const std::string& kept) const {
    if (!m_json) {
        refuse("is missing", kept);
        return false;
    }
    if (!m_json->is_number()) {
        refuse(std::string("is ") + kindOf(*m_json) + ", not a number", kept);
        return false;
    }
    const double v = m_json->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        refuse(asWritten(*m_json) + " is outside " + shown(lo) + ".." + shown(hi), kept);
        return false;
    }
    out = v;
    return true;
}

bool DataField::read(bool& value) const {
    const std::string kept = value ? "true" : "false";
    if (!m_json) {
        refuse("is missing", kept);
        return false;
    }
    if (!m_json->is_boolean()) {
        refuse(std::string("is ") + kindOf(*m_json) + ", not true or false", kept);
        return false;
    }
    value = m_json->get<bool>();
    return true;
}

bool DataField::read(std::int64_t& value, std::int64_t lo, std::int64_t hi) const {
    return wholeNumber(value, lo, hi, std::to_string(value));
}

bool DataField::read(int& value, int lo, int hi) const {
    // Read into a wide temporary, so that value changes only after the range check has passed.
    std::int64_t v = 0;
    if (!wholeNumber(v, lo, hi, std::to_string(value))) return false;
    value = static_cast<int>(v);  // inside [lo, hi], so inside int
    return true;
}

bool DataField::read(double& value, double lo, double hi) const { return number(value, lo, hi, shown(value)); }

bool DataField::read(float& value, float lo, float hi) const {
    double v = 0.0;
    if (!number(v, lo, hi, shown(value))) return false;
    value = static_cast<float>(v);  // inside [lo, hi], so inside float
    return true;
}

bool DataField::read(std::string& value, bool allowEmpty) const {
    const std::string kept = "\"" + value + "\"";
    if (!m_json) {
        refuse("is missing", kept);
        return false;
    }
    if (!m_json->is_string()) {
        refuse(std::string("is ") + kindOf(*m_json) + ", not a text", kept);
        return false;
    }
    // get_ref throws on a type mismatch, so the is_string test above must stay ahead of it.
    const std::string& text = m_json->get_ref<const std::string&>();
    if (text.empty() && !allowEmpty) {
        refuse("is empty", kept);
        return false;
    }
    value = text;
    return true;
}

// All or nothing: components gather in v, and value is assigned once all three have passed. With
// an upper bound of 100 on each axis, [1, 2, 300] is refused whole and x and y keep their old
// values too.
bool DataField::read(glm::vec3& value, const glm::vec3& lo, const glm::vec3& hi) const {
    const std::string kept = shown(value);
    if (!m_json) {
        refuse("is missing", kept);
        return false;
    }
    if (!m_json->is_array() || m_json->size() != 3) {
        refuse("is not [x, y, z]", kept);
        return false;
    }
    glm::vec3 v{0.0f};
    for (int i = 0; i < 3; ++i) {
        const json& c = (*m_json)[static_cast<std::size_t>(i)];
        if (!c.is_number()) {
            refuse("is not [x, y, z]", kept);
            return false;
        }
        const double d = c.get<double>();
        if (!std::isfinite(d) || d < lo[i] || d > hi[i]) {
            refuse(asWritten(*m_json) + " is outside " + shown(lo) + ".." + shown(hi), kept);
            return false;
        }
        v[i] = static_cast<float>(d);
    }
    value = v;
    return true;
}

// Gives nullopt for any text that is not entirely a whole number within lo..hi, both included. The
// caller does the reporting.
std::optional<std::int64_t> parseWhole(std::string_view text, std::int64_t lo, std::int64_t hi) {
    if (text.empty() || text.size() > 32) return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a '-' but not a '+', and no blanks: exactly the
    // digits a file writes for a whole number.
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    // Both tests are needed: "12a" parses as 12 without an error but stops at the a, while twenty
    // nines are consumed to the end yet overflow int64 and set ec.
    if (ec != std::errc() || end != last) return std::nullopt;
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace platform
