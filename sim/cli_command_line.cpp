/*
 * Builds the whole command line of the virtual mouse: its description, then `serve` and `ctl` in
 * that order, each bound to the option set the caller passes. Exactly one of the two must be
 * given.
 */
#include <CLI/CLI.hpp>

#include "sim/cli_commands.hpp"

namespace korvane::sim::cli {

void DefineCommandLine(CLI::App& app, ServeOptions& serve, CtlOptions& ctl) {
  app.description("A virtual Korvane mouse: the device side of the configuration protocol on a Unix socket.");
  // With exactly one subcommand required, `main` can take anything that is not `serve` to be
  // `ctl`.
  app.require_subcommand(1);
  AddServeCommand(app, serve);
  AddCtlCommand(app, ctl);
}

}  // namespace korvane::sim::cli
