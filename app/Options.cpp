/*
 * Fills an Options from argv. CLI11 writes each value straight into the field bound to it, so an
 * option left out keeps the default set in the struct. The checks run inside cli.parse, where a
 * failed one ends in an exception that becomes the returned exit code. Whatever depends on an
 * option having been given at all, the seed and the bots' start scenes, is settled after the
 * parse.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include "app/OptionChecks.h"
#include "app/autoplay/Autoplay.h"

namespace app {

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  CLI::App cli{"Ironpost"};
  cli.add_flag("--headless", o.headless, "Run without a window, with fixed 1/60 s frames");
  cli.add_option("--frames", o.frames, "Quit after N frames (0, the default: run until quit)")
      ->check(WholeNumber(0));
  // The handle is kept to tell later whether a scene was named, even if it is the default one.
  auto* sceneOpt = cli.add_option("--scene", o.scene, "Start scene (default Loading)");
  // A plain local takes the number, and o.seed is set only if the option was given: that keeps
  // "--seed 0" apart from no seed.
  uint64_t seed = 0;
  auto* seedOpt =
      cli.add_option("--seed", seed, "Seed of the random numbers")->check(UnsignedWholeNumber());
  cli.add_option("--data-dir", o.dataDir, "Directory of the saved settings");
  cli.add_option("--assets", o.assetsDir, "Directory of the game's content");
  cli.add_option("--log", o.logFile, "Append log lines to FILE");
  cli.add_option("--log-level", o.logLevel,
                 "Lowest level of the lines shown and logged: error, warning, info (default) or "
                 "debug")
      ->check(CLI::IsMember({"error", "warning", "info", "debug"}));
  cli.add_option("--report", o.reportFile, "Write a JSON report of the run to FILE at exit");
  cli.add_option("--screenshot", o.screenshotFile, "Write the last frame to a PNG FILE");
  cli.add_option(
         "--autoplay", o.autoplay,
         "Let a bot play: campaign, island, hunter (survival), or menu (walks the front screens)")
      ->check(CLI::IsMember({"campaign", "island", "hunter", "menu"}));
  cli.add_option("--levels", o.levels, "Levels for the campaign bot, A-B (default: all shipped)")
      ->check([](const std::string& s) {
        // The two numbers are dropped: only the text is kept, and autoplay::Start parses it again
        // and compares it with the levels there are.
        int a = 0, b = 0;
        std::string error;
        return autoplay::ParseLevelRange(s, a, b, error) ? std::string() : error;
      });
  cli.add_option("--skill", o.skill, "Bot skill: default or novice")
      ->check(CLI::IsMember({"default", "novice"}));
  cli.add_flag("--watch-ads", o.watchAds, "The bot watches rewarded videos");
  cli.add_flag("--continue", o.continueRun, "The survival bot continues the saved run");
  cli.add_flag("--until-interactive", o.untilInteractive,
               "Quit at the first frame on which the main menu answers taps (start-up timing)");
  cli.add_flag("--gl", o.gl, "Headless: draw every frame with an offscreen GL context");
  cli.add_flag("--no-shop", o.noShop, "The bot leaves the shop alone and buys hats as it can");
  cli.add_option(
         "--store", o.store,
         "Store build to run as: playstore, myket or bazar (default: the services config's)")
      ->check(CLI::IsMember({"playstore", "myket", "bazar"}));
  cli.add_option("--width", o.width, "Window width")->check(WholeNumber(1, 16384));
  cli.add_option("--height", o.height, "Window height")->check(WholeNumber(1, 16384));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help arrives here as an exception too; exit prints the text that fits and returns 0 for
    // help, nonzero for an error.
    return cli.exit(e);
  }
  if (seedOpt->count()) o.seed = seed;
  // The survival and island bots start in their own scenes.
  if (o.autoplay == "hunter" && !sceneOpt->count()) o.scene = "SurvivalMode";
  // A scene given by hand wins: "--autoplay island --scene MainMenu" starts in MainMenu.
  if (o.autoplay == "island" && !sceneOpt->count()) o.scene = "IslandMode";
  return std::nullopt;
}

}  // namespace app
