/*
 * Runs the `export` and `diff` subcommands, each inside run_command with its option table and
 * usage text. `export` picks the snapshot path, settles the anonymization options, reads the
 * snapshot and anonymizes it in place. It then passes the snapshot to export_document with a
 * callback that can draw the virtual PC as a PNG, and writes the result. `diff` reads two
 * snapshots, compares them and prints the change text. Its exit status follows diff's convention:
 * 0 when nothing changed, 1 when something did, 2 when a file cannot be read.
 */
#include "cli/export_command.h"

#include <optional>
#include <stdexcept>

#include "cli/command.h"
#include "cli/pc_session.h"
#include "cmdline/args.h"
#include "engine/png_file.h"
#include "snapshot/anonymize.h"
#include "snapshot/capture.h"
#include "snapshot/diff.h"
#include "snapshot/export.h"
#include "snapshot/json.h"
#include "util/file_read.h"
#include "util/program_folder.h"

namespace rigview::cli {
namespace {

constexpr const char* kExportUsage =
    "usage: rigview-cli export --format html|json|text|glpi|prometheus [--snapshot FILE] [--out FILE]\n"
    "                          [--anonymize[=hash]] [--salt TEXT | --salt-file FILE]\n"
    "                          [--device reference|opengl]\n"
    "Writes a snapshot as one self-contained HTML page (the tree, every part's details and a picture of\n"
    "the virtual PC), as JSON or as plain text; or in the GLPI inventory format (JSON), or as a Prometheus\n"
    "node_exporter textfile (write it with --out into the collector's folder: the file is replaced whole).\n"
    "The default snapshot is the last scan's (\"snapshot.rigview.json\" in the program folder), the\n"
    "default output standard output.\n"
    "--anonymize removes every identifier of the machine (host name and address, machine identity, serial\n"
    "numbers, UUIDs, MAC and IP addresses, WWNs, user names in paths), so the report can be posted\n"
    "publicly; --anonymize=hash writes a token for each instead, the same on every machine exported with\n"
    "the same salt (--salt, or --salt-file to keep it out of the process list).\n";

// --format must be given, and --salt and --salt-file cannot both be given; the salt is only used
// when --anonymize=hash is also present.
const cmdline::CommandDef kExport{
    .options = {"--snapshot", "--format", "--out", "--anonymize", "--salt", "--salt-file", "--device",
                "--help", "--version"},
    .required = {"--format"},
    .exclusive = {{"--salt", "--salt-file"}},
};

// Salts longer than this are no salt but a mistaken file.
constexpr std::size_t kMaxSaltBytes = 4096;

// How --anonymize and its salt ask for the snapshot to be anonymized; none when it is not to be.
std::optional<snapshot::AnonymizeOptions> anonymize_options(const cmdline::Args& args) {
  // value() is an optional, so this is false both when --anonymize is absent and when it is given
  // bare.
  const bool hash = args.value("--anonymize") == "hash";
  // This is checked before the --anonymize flag test, so a salt given with no --anonymize at all
  // is refused too, not silently ignored.
  if (!hash && (args.value("--salt") || args.value("--salt-file")))
    throw cmdline::UsageError("--salt and --salt-file go with --anonymize=hash");
  if (!args.flag("--anonymize")) return std::nullopt;
  snapshot::AnonymizeOptions options;
  // --anonymize bare, or with any value other than "hash", returns default-constructed options
  // without reading a salt.
  if (!hash) return options;
  options.mode = snapshot::AnonymizeOptions::Mode::Hash;
  if (const auto salt = args.value("--salt")) {
    options.salt = *salt;
  } else if (const auto file = args.value("--salt-file")) {
    // The read is capped at kMaxSaltBytes, and a read error becomes a runtime error carrying
    // read_failure's message.
    if (const std::error_code ec = read_file(*file, options.salt, kMaxSaltBytes); ec)
      throw std::runtime_error(read_failure(*file, ec));
    // Trailing newlines and carriage returns are stripped, so a file holding "abc\r\n" gives the
    // same salt "abc" as --salt abc.
    while (!options.salt.empty() && (options.salt.back() == '\n' || options.salt.back() == '\r'))
      options.salt.pop_back();
    // A file holding only line breaks is empty after stripping and is refused, like a truly empty
    // file.
    if (options.salt.empty()) throw std::runtime_error("the salt file '" + *file + "' is empty");
  } else {
    throw cmdline::UsageError("--anonymize=hash needs a salt: --salt TEXT or --salt-file FILE");
  }
  return options;
}

constexpr const char* kDiffUsage =
    "usage: rigview-cli diff OLD NEW\n"
    "Prints what changed between two snapshots: parts added (+), removed (-) and values changed (~).\n"
    "Exits with 0 when nothing changed, 1 when something did, 2 on trouble.\n";

const cmdline::CommandDef kDiff{
    .options = {"--help", "--version"},
    .positional = cmdline::Check::InputFile,
    .min_positional = 2,
    .max_positional = 2,
};

// The virtual PC lit by the snapshot's parts, as a PNG; none (and a note why) when it cannot be drawn.
std::string picture(const snapshot::Snapshot& snap, bool opengl, std::ostream& err) {
  // Building the session can throw when there is no drawing device or no model files. Such an
  // error becomes a note on err, so the export still succeeds, just without the picture.
  try {
    PcOptions options;
    options.snapshot = &snap;
    options.opengl = opengl;
    PcSession session(options);
    session.pc().RenderScene();
    if (auto png = engine::encode_png(session.frame())) return *png;
    err << "rigview-cli export: the picture could not be encoded; the page has none\n";
  } catch (const std::runtime_error& e) {
    err << "rigview-cli export: no picture of the virtual PC (" << e.what() << "); the page has none\n";
  }
  // The empty string is the "no picture" result, both after an encoding failure and after a caught
  // error.
  return {};
}

}  // namespace

int run_export(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  return run_command("export", argv, kExport, kExportUsage, out, err, [&](const cmdline::Args& args) {
    // Without --snapshot this is the last scan's snapshot in the program's state folder.
    const std::filesystem::path source = args.value("--snapshot")
                                             ? std::filesystem::path(*args.value("--snapshot"))
                                             : program_folder(FileKind::State) / snapshot::kSnapshotFile;
    // Anonymization options are worked out before the snapshot is read, so salt usage errors are
    // reported even when the snapshot is missing.
    const auto anonymize = anonymize_options(args);
    snapshot::ParseResult read = snapshot::read_snapshot(source);
    if (!read.snapshot) {
      err << "rigview-cli export: " << read.error << '\n';
      std::error_code ec;
      // The hint appears only when the default file was used and is absent. Passing ec keeps
      // exists() from throwing; on an error it reports false, so the hint is still printed.
      if (!args.value("--snapshot") && !std::filesystem::exists(source, ec))
        err << "rigview-cli export: run 'rigview-cli scan' first, or name a snapshot with --snapshot\n";
      return 1;
    }
    snapshot::Snapshot& snap = *read.snapshot;
    // Anonymization runs before export, and the picture callback captures the same snap by
    // reference, so both the document and the picture see the anonymized data.
    if (anonymize) snapshot::anonymize(snap, *anonymize);
    const auto format = *snapshot::parse_export_format(*args.value("--format"));
    const std::string content = snapshot::export_document(
        snap, format, [&] { return picture(snap, args.value("--device") == "opengl", err); });
    // Without --out the target is "-", which the usage text documents as standard output.
    const WriteResult written = write_file(args.value("--out").value_or("-"), content);
    if (!written.ok()) {
      err << "rigview-cli export: " << written.message() << '\n';
      return 1;
    }
    return 0;
  });
}

int run_diff(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  return run_command("diff", argv, kDiff, kDiffUsage, out, err, [&](const cmdline::Args& args) {
    const snapshot::ParseResult before = snapshot::read_snapshot(args.positional()[0]);
    const snapshot::ParseResult after = snapshot::read_snapshot(args.positional()[1]);
    // Both files are read before checking, but only the first one that failed is reported before
    // returning 2.
    for (const auto* r : {&before, &after})
      if (!r->snapshot) {
        err << "rigview-cli diff: " << r->error << '\n';
        return 2;
      }
    const auto changes = snapshot::compare(*before.snapshot, *after.snapshot);
    out << snapshot::change_text(changes);
    // An empty change list means the snapshots match (exit 0); any change gives exit 1.
    return changes.empty() ? 0 : 1;
  });
}

}  // namespace rigview::cli
