// Names of the pictures the scene uses. The renderer paints each of these with our own drawing code;
// builders use only these names (a new picture is added here and to the painter together).
#pragma once
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 71> kPictureNames = {
    // Board and match.
    "board",            // the cross-shaped board, unturned: colour k at seat k's corner
    "token_0", "token_1", "token_2", "token_3",  // token bodies in colours 0..3
    "token_ring",       // selection ring of an offered token
    "token_plus",       // small plus icon on an idle token
    "dice_face_1", "dice_face_2", "dice_face_3", "dice_face_4", "dice_face_5", "dice_face_6",
    "dice_roll_0", "dice_roll_1", "dice_roll_2", "dice_roll_3",  // rolling frames
    "dice_roll_4", "dice_roll_5", "dice_roll_6", "dice_roll_7",
    "dice_bg_0", "dice_bg_1", "dice_bg_2", "dice_bg_3",  // dice backgrounds in colours 0..3
    "wall_highlight",   // marker on a square holding a wall
    "tile_row", "tile_column",  // developer tiles for row and column squares
    "box",              // grid box of the board grid generator
    "turn_arrow",       // arrow next to the profile of the side to roll
    "win_badge",        // crown shown on a finished side's profile
    "profile",          // background of a side's name plate
    "trail_mark",       // a square a side's last move crossed (tinted in the side's colour)
    // Interface.
    "panel",            // rounded light panel body
    "panel_dark",       // rounded dark panel body
    "shade",            // full-screen translucent dimming behind a pop-up
    "button",           // rounded button, neutral
    "button_green",     // rounded button, confirm
    "button_red",       // rounded button, cancel / leave
    "button_round",     // small round button
    "icon_gear", "icon_back", "icon_home", "icon_close", "icon_rules", "icon_share", "icon_star",
    "icon_music_on", "icon_music_off", "icon_vibration_on", "icon_vibration_off", "icon_online",
    "icon_stats",
    "icon_fast_on", "icon_fast_off",  // Fast moves on (two arrowheads) and off (one)
    "swatch_0", "swatch_1", "swatch_2", "swatch_3",  // colour choice buttons in colours 0..3
    "select_mark",      // tick / mark of a chosen item
    "highlight_frame",  // frame around a chosen item
    "logo",             // the game's title picture
    "menu_background",  // background of the main menu and selection screens
    "place_circle",     // winner board place marker
    "name_plate",       // winner board name plate
    "chart_bar",        // a bar of the statistics' dice chart
    "chart_line",       // the chart's dashed line of what a fair die would show
    "rules_wall", "rules_safe", "rules_capture", "rules_lane",  // How to Play: a wall, a safe square,
                                                               // a capture, the home lane
};
// Particle effect kinds: "fork" (celebration when a token reaches the goal), "roket" (winner board).
