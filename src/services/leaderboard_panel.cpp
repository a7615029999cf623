#include "services/leaderboard_panel.hpp"

#include "platform/game_object.hpp"
#include "platform/runtime.hpp"
#include "state/localization.hpp"
#include "state/scene_names.hpp"
#include "state/text_keys.hpp"
#include "ui/ui_kit.hpp"

namespace hg {
namespace {

// Laid out like the other dialogs: the title centred in the plate's band (16..68 of the sprite's
// 320), a column of rows centred in the body, the close button inside the frame at the bottom.
const ui::Box kPlate{{0, 0}, {640, 600}};
const float kBandCentre = (42.0f / 320.0f - 0.5f) * kPlate.size.y;
constexpr float kRowHeight = 34;    // ten rows fit above the close button
constexpr float kFirstRowY = -148;  // just below the title band
constexpr float kRowWidth = 420;    // a centred column

std::string rowName(std::size_t rank) { return "rank" + std::to_string(rank); }

GameObject* buildPanel(Runtime& rt) {
    GameObject* canvas =
        ui::canvas(rt, PanelLeaderboard::kCanvasName, PanelLeaderboard::kSortOrder);
    ui::image(rt, canvas, "shade", {{0, 0}, {1280, 720}}, "", ui::kShade);
    GameObject* panel = ui::image(rt, canvas, "PanelLeaderboard", kPlate, "panel")
                            ->gameObject();  // opaque, like every dialog
    ui::text(rt, panel, "title", {{0, kBandCentre}, {560, 44}}, Localization::Get(textkey::btnGC),
             34);
    for (std::size_t rank = 1; rank <= LeaderboardStore::kKept; ++rank) {
        const float y = kFirstRowY + kRowHeight * static_cast<float>(rank - 1);
        ui::text(rt, panel, rowName(rank), {{0, y}, {kRowWidth, kRowHeight}}, "", 26, ui::kInk,
                 Text::Align::Left);
    }
    panel->addComponent<PanelLeaderboard>();
    ui::button(rt, panel, "btnClose", {{0, 218}, {220, 62}}, "button_green",
               Localization::Get(textkey::btnClose), panel);
    return panel;
}

}  // namespace

const MessageTable& PanelLeaderboard::messages() const {
    static const MessageTable table = {
        {msgname::OnClick, &PanelLeaderboard::OnClick},  // text: the button's name
    };
    return table;
}

std::string PanelLeaderboard::rowText(std::size_t rank, const LeaderboardEntry& entry) {
    return std::to_string(rank) + ".   " + std::to_string(entry.score) + "   " + entry.date;
}

void PanelLeaderboard::showEntries(const std::vector<LeaderboardEntry>& entries) {
    for (std::size_t rank = 1; rank <= LeaderboardStore::kKept; ++rank) {
        GameObject* row = gameObject()->child(rowName(rank));
        Text* text = row ? row->getComponent<Text>() : nullptr;
        if (!text) continue;
        // The rows line up on the left of their column; the note of an empty board is centred.
        text->alignment = rank <= entries.size() ? Text::Align::Left : Text::Align::Centre;
        if (rank <= entries.size())
            text->text = rowText(rank, entries[rank - 1]);
        else
            text->text = rank == 1 ? emptyText() : "";
    }
}

std::string PanelLeaderboard::emptyText() { return Localization::Get(textkey::noScores); }

void PanelLeaderboard::OnClick(const std::string& name) {
    if (name != "btnClose") return;
    GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    destroy(root);  // the canvas with its shade goes too
}

GameObject* openLeaderboardPanel(Runtime& rt, const std::vector<LeaderboardEntry>& entries) {
    GameObject* panel = rt.find("PanelLeaderboard");
    if (!panel || !panel->getComponent<PanelLeaderboard>()) panel = buildPanel(rt);
    panel->getComponent<PanelLeaderboard>()->showEntries(entries);
    return panel;
}

}  // namespace hg
