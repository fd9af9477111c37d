/*
 * Turns the status table into CharStatus definitions and picks the effect list for an intensity.
 * Load reads the document, then walks its rows; for each row a RowReader fills a new CharStatus
 * and remembers whether anything failed. Problems from all rows gather in one collector that is
 * reported once at the end, and only rows without a failure reach the result.
 */
#include "combat/status/CharStatus.h"

#include "core/data/CatalogueTables.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

using Global::Types::EnumText;

// Any value other than High or Medium gives the Low list. The reference points into this object,
// so it must not outlive it.
const std::vector<CharStatus::CharStatusEffect>& CharStatus::EffectsAt(CharStatusIntensity intensity) const
{
    switch (intensity) {
    case CharStatusIntensity::High: return HighStatusEffects;
    case CharStatusIntensity::Medium: return MediumStatusEffects;
    default: return LowStatusEffects;
    }
}

namespace CharStatusFile {

namespace {

// Matches the text exactly against the enum's name table. On failure `out` keeps its old value,
// which lets callers preset a default.
template <class E>
bool ParseEnum(const nlohmann::json& value, E& out)
{
    if (!value.is_string()) return false;
    const std::string name = value.get<std::string>();
    for (const auto& [member, text] : Global::Types::EnumTable<E>::members) {
        if (text == name) {
            out = member;
            return true;
        }
    }
    return false;
}

// Reads the fields of one row. A bad field is recorded and reading goes on, so one load can show
// several problems of the same row. It holds references to the row, label and problem list, so it
// must stay within the row's callback.
class RowReader {
public:
    RowReader(const nlohmann::json& row, const std::string& label, CatalogueTables::Problems& problems)
        : m_Row(row), m_Label(label), m_Problems(problems)
    {
    }

    template <class E>
    void Enum(const char* key, E& out, bool required)
    {
        // The key is tested before the lookup because operator[] on a const json must not be used
        // with a missing key. The other readers do the same; for them an absent key just keeps the
        // default.
        if (!m_Row.contains(key)) {
            if (required) Fail(std::string(key) + " is missing");
            return;
        }
        if (!ParseEnum(m_Row[key], out)) Fail(std::string("unknown name in ") + key + ": " + m_Row[key].dump());
    }
    void Text(const char* key, std::string& out)
    {
        if (!m_Row.contains(key)) return;
        if (m_Row[key].is_string()) out = m_Row[key].get<std::string>();
        else Fail(std::string(key) + " must be text");
    }
    void Flag(const char* key, bool& out)
    {
        if (!m_Row.contains(key)) return;
        if (m_Row[key].is_boolean()) out = m_Row[key].get<bool>();
        else Fail(std::string(key) + " must be true or false");
    }
    void Number(const char* key, int& out)
    {
        if (!m_Row.contains(key)) return;
        // A number written as 2.0 is stored as floating point and is refused here; 2 is accepted.
        if (m_Row[key].is_number_integer()) out = m_Row[key].get<int>();
        else Fail(std::string(key) + " must be a whole number");
    }
    void Number(const char* key, float& out)
    {
        if (!m_Row.contains(key)) return;
        // Whole numbers are fine too: 2 is read as 2.0f.
        if (m_Row[key].is_number()) out = m_Row[key].get<float>();
        else Fail(std::string(key) + " must be a number");
    }
    // Appends the good entries in table order. An unknown or repeated name is skipped, but it
    // still fails the row.
    void Effects(const char* key, std::vector<CharStatus::CharStatusEffect>& out)
    {
        if (!m_Row.contains(key)) return;
        if (!m_Row[key].is_array()) {
            Fail(std::string(key) + " must be a list");
            return;
        }
        for (const auto& entry : m_Row[key]) {
            CharStatus::CharStatusEffect effect{};
            if (!ParseEnum(entry, effect)) {
                Fail(std::string("unknown effect in ") + key + ": " + entry.dump());
                continue;
            }
            // A repeat would create two executors for one effect, and damage over time would then
            // hit twice per pass.
            if (std::find(out.begin(), out.end(), effect) != out.end()) {
                Fail(std::string("duplicate effect in ") + key + ": " + entry.dump());
                continue;
            }
            out.push_back(effect);
        }
    }
    void Fail(const std::string& problem)
    {
        m_Problems.Add(m_Label, problem);
        m_Failed = true;
    }
    bool Failed() const { return m_Failed; }

private:
    const nlohmann::json& m_Row;
    const std::string& m_Label;
    CatalogueTables::Problems& m_Problems;
    bool m_Failed = false;
};

} // namespace

std::filesystem::path GameStatusFile() { return CatalogueTables::GameDataFolder() / "statuses.json"; }

std::vector<std::shared_ptr<CharStatus>> Load(const std::filesystem::path& file)
{
    std::vector<std::shared_ptr<CharStatus>> result;
    CatalogueTables::Problems problems(file.filename().string());
    nlohmann::json document;
    // An unreadable table gives an empty result, and its problems are still reported below.
    if (CatalogueTables::ReadTable(file, document, problems)) {
        std::set<CharStatus::CharStatusType> seen;
        CatalogueTables::ForEachRow(document, "statuses", problems, [&](const std::string& label, const nlohmann::json& row) {
            auto status = std::make_shared<CharStatus>();
            RowReader r(row, label, problems);
            // The only required key, since a status is looked up by its type.
            r.Enum("StatusType", status->StatusType, true);
            r.Text("Nickname", status->Nickname);
            r.Enum("StatusImpact", status->StatusImpact, false);
            r.Text("IconSprite", status->IconPath);
            r.Flag("IsStackable", status->IsStackable);
            r.Number("TriggerLoopDelay", status->TriggerLoopDelay);
            r.Text("Description", status->Description);
            r.Text("TreatmentInfo", status->TreatmentInfo);
            r.Enum("EffectIntensity", status->EffectIntensity, false);
            r.Effects("LowStatusEffects", status->LowStatusEffects);
            r.Effects("MediumStatusEffects", status->MediumStatusEffects);
            r.Effects("HighStatusEffects", status->HighStatusEffects);
            r.Number("ArgInt1", status->ArgInt1);
            r.Number("ArgInt2", status->ArgInt2);
            r.Number("ArgInt3", status->ArgInt3);
            // A missing or unknown StatusType also leaves None, but has already been reported; the
            // Failed test avoids a second message for it.
            if (status->StatusType == CharStatus::CharStatusType::None && !r.Failed()) r.Fail("StatusType None is no status");
            // Low must have an effect, as it is the default intensity and the fallback of
            // EffectsAt. Medium and High may be empty.
            if (status->LowStatusEffects.empty()) r.Fail("no effect at Low");
            // The type is claimed only by a row without problems so far. If a broken Bleeding row
            // comes first, a good one after it is still accepted; of two good ones, the first is
            // kept.
            if (!r.Failed() && !seen.insert(status->StatusType).second)
                r.Fail("a second definition of " + EnumText(status->StatusType));
            if (!r.Failed()) result.push_back(std::move(status));
        });
    }
    problems.Report("Status definitions");
    return result;
}

} // namespace CharStatusFile
