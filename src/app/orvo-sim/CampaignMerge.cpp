/*
 * Reads campaign CSV files back into battles and joins several of them into one list, provided
 * they fit together as a single run. mergeCampaignFiles loads each file through readCampaignCsv,
 * tags each battle with its file and line, sorts the lot and then checks neighbours in one pass.
 * Both functions stop at the first problem, describe it in `error` and return nullopt, so a caller
 * gets the full list or nothing.
 */
#include "app/orvo-sim/CampaignMerge.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace orvo::sim {
namespace {

struct Placed {
    CampaignBattle battle;
    std::string where;  // "FILE: line N"
};

} // namespace

std::optional<std::vector<CampaignBattle>> readCampaignCsv(const std::string& file, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file + ": cannot be read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > kMaxCampaignCsvBytes) {
        error = file + ": " + std::to_string(size) + " bytes, more than a campaign CSV may hold (4 GiB)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    std::vector<CampaignBattle> battles;
    std::string line;
    std::int64_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = file + ": line " + std::to_string(number);
        if (line.size() > kMaxCampaignCsvLine) {
            error = where + ": longer than " + std::to_string(kMaxCampaignCsvLine) + " characters";
            return std::nullopt;
        }
        if (number == 1) {
            if (line != campaignCsvHeader()) {
                error = where + ": not the header of a campaign CSV (orvo-sim --campaign N --csv FILE)";
                return std::nullopt;
            }
            continue;
        }
        auto b = parseCampaignCsvRow(line, where, error);
        if (!b) return std::nullopt;
        battles.push_back(std::move(*b));
    }
    // getline ends the loop on a read error as well as at the end of the file; bad() tells the two
    // apart, so a broken read does not pass for a shorter file.
    if (in.bad()) {
        error = file + ": cannot be read after line " + std::to_string(number);
        return std::nullopt;
    }
    // A file with just its header gets past this and yields an empty list, which is no error here.
    if (number == 0) {
        error = file + ": empty, no header";
        return std::nullopt;
    }
    return battles;
}

std::optional<std::vector<CampaignBattle>> mergeCampaignFiles(const std::vector<std::string>& files,
                                                              std::string& error) {
    std::vector<Placed> all;
    for (const std::string& file : files) {
        auto battles = readCampaignCsv(file, error);
        if (!battles) return std::nullopt;
        for (std::size_t i = 0; i < battles->size(); ++i)
            all.push_back({std::move((*battles)[i]), file + ": line " + std::to_string(i + 2)});
    }
    if (all.empty()) {
        error = (files.empty() ? std::string("no files") : files.front()) + ": no battles to merge";
        return std::nullopt;
    }
    // Stable, so two copies of one battle keep the order of the files given, and the later copy is
    // the one reported as a duplicate.
    std::stable_sort(all.begin(), all.end(), [](const Placed& a, const Placed& b) {
        return a.battle.campaign != b.battle.campaign ? a.battle.campaign < b.battle.campaign
                                                      : a.battle.battle < b.battle.battle;
    });
    const CampaignBattle& first = all.front().battle;
    // The first seed of the run: every campaign's seed is it plus the campaign's index.
    const std::uint32_t runSeed = first.campaignSeed - static_cast<std::uint32_t>(first.campaign & 0xffffffff);
    // 0 means not known yet; the first campaign to end sets it, and the others must match.
    std::int32_t length = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const CampaignBattle& b = all[i].battle;
        const std::string& where = all[i].where;
        // The seed sum wraps in 32 bits on both sides. With campaign 3 at seed 1003 the run seed
        // is 1000, so campaign 5 must carry 1005.
        if (b.job != first.job || b.policy != first.policy || b.between != first.between ||
            b.campaignSeed != runSeed + static_cast<std::uint32_t>(b.campaign & 0xffffffff)) {
            error = where + ": campaign " + std::to_string(b.campaign) + " is of another run than " +
                    all.front().where + " (job, policy, player policy or seed differ)";
            return std::nullopt;
        }
        const bool sameCampaign = i > 0 && all[i - 1].battle.campaign == b.campaign;
        const std::int32_t expected = sameCampaign ? all[i - 1].battle.battle + 1 : 1;
        // Checked before the gap test, which would otherwise report a second battle 3 as a missing
        // battle 4.
        if (sameCampaign && b.battle == all[i - 1].battle.battle) {
            error = where + ": campaign " + std::to_string(b.campaign) + " battle " + std::to_string(b.battle) +
                    " is also at " + all[i - 1].where;
            return std::nullopt;
        }
        // Battles 1, 2, 4 fail at 4 with 3 expected, and a campaign starting at 2 fails with 1
        // expected. Battles missing at the end show up in the length check below.
        if (b.battle != expected) {
            error = where + ": campaign " + std::to_string(b.campaign) + " has no battle " + std::to_string(expected) +
                    " before battle " + std::to_string(b.battle);
            return std::nullopt;
        }
        const bool last = i + 1 == all.size() || all[i + 1].battle.campaign != b.campaign;
        if (!last) continue;
        if (length == 0) length = b.battle;
        if (b.battle != length) {
            error = where + ": campaign " + std::to_string(b.campaign) + " ends at battle " + std::to_string(b.battle) +
                    ", the others at " + std::to_string(length);
            return std::nullopt;
        }
    }
    std::vector<CampaignBattle> battles;
    battles.reserve(all.size());
    for (Placed& p : all) battles.push_back(std::move(p.battle));
    return battles;
}

} // namespace orvo::sim
