// The configuration document: line feeds removed, parsed, validated, every getter read.
#include "FuzzTarget.h"
#include "game/state/GameConfig.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

// The getters run whatever Validate reports, so they must cope with every document that parses.
// Their results are dropped: the calls themselves are the test, watched for crashes and sanitizer
// reports.
int FuzzConfiguration(const std::uint8_t* data, std::size_t size) {
    using brenlow::game::GameConfig;
    auto config = GameConfig::FromDocumentText(Text(data, size));
    // Refused input is a normal outcome and ends the run quietly.
    if (!config) return 0;
    const std::string error = config->Validate();
    const auto groups = config->GetAvailableParamGroups();
    Require(!groups.empty(), "the open groups are never an empty list");
    for (auto group : groups) (void)GameConfig::GroupName(group);
    (void)config->GetRatePopupShowLevel();
    (void)config->GetAdShowIntervalInterstitial();
    (void)config->GetLevelsConfig();
    (void)config->ParamsOnStart.GethintCount();
    (void)config->InterstitialsLevelStart.GetADStartShowOnLevel_GameNextLevel();
    return 0;
}

}  // namespace quarrow::fuzz
