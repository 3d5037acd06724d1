/*
 * Parses the command line and runs the chosen subcommand; `CLI11_PARSE` returns from `main` itself
 * when parsing fails or help is asked for.
 */
#include <CLI/CLI.hpp>

#include "sim/cli_commands.hpp"

int main(int argc, char** argv) {
  using namespace korvane::sim::cli;
  CLI::App app;
  ServeOptions serve;
  CtlOptions ctl;
  DefineCommandLine(app, serve, ctl);
  CLI11_PARSE(app, argc, argv);
  return app.got_subcommand("serve") ? RunServe(serve) : RunCtl(ctl);
}
