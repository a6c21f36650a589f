// Tables saved as JSON files in the app's own storage folder. A save never leaves a half-written
// file: the text goes to a temporary file in the same folder, is flushed to disk, and is then
// renamed over the old file. A file that exists but cannot be read or parsed is reported as
// damaged, which is not the same as absent. A record that is only odd is read as far as it can
// be (see json_salvage.h), and says what was mended.
#pragma once

#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class JsonStore {
 public:
  enum class Status { Ok, Absent, Damaged };
  struct Loaded {
    Status status = Status::Absent;
    nlohmann::json value;
    std::string problem;  // why a damaged file could not be used
    // Read, but not exactly as the file has it: what was mended or left out. The file is then
    // worth keeping as it was before anything is saved over it.
    std::vector<std::string> mended;
  };

  // Files larger than this are not read whole (no table of ours comes near it): only the members
  // of a record that fit within it are kept.
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
  // Deeper nesting than this is not read: a record keeps only its members that are not as deep.
  static constexpr int kMaxDepth = 64;
  // Reading an over-large file for what it holds stops here.
  static constexpr std::uintmax_t kMaxSalvageBytes = 64 * kMaxFileBytes;

  explicit JsonStore(std::filesystem::path folder);

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path pathOf(const std::string& name) const { return folder_ / name; }

  Loaded load(const std::string& name) const;
  // The parse step of load() for a file within the size limit, for text from anywhere.
  static Loaded parse(const std::string& text);
  // Writes `value` whole under `name`; false (with a message on standard error) if it failed,
  // in which case the old file is left as it was.
  bool save(const std::string& name, const nlohmann::json& value) const;
  // Moves a damaged file aside, beside it, under a name that is not taken
  // ("settings.json.damaged", "settings.json.damaged-2", ...). Returns the new path.
  std::optional<std::filesystem::path> setAside(const std::string& name) const;
  // Keeps the file as it is now under such a name too, and leaves it in place: the next save
  // replaces the original name, and the kept copy stays as it was.
  std::optional<std::filesystem::path> keepCopy(const std::string& name) const;

  // Removes temporary files that a save killed before its rename left behind (those of
  // processes that are gone).
  void removeStaleTemporaries(const std::string& name) const;

  // Called after every change this store makes to its files (a save, a file kept or moved
  // aside), once the change is complete.
  std::function<void()> onChanged;

  // Test hook: when set, save() stops after writing and flushing the temporary file, as if the
  // program had been killed before the rename.
  bool stopBeforeRenameForTest = false;

 private:
  // Reads a record member by member: for a file too large or too deep to be read whole.
  static Loaded salvage(std::istream& in, const std::string& why);
  std::optional<std::filesystem::path> placeAside(const std::string& name, bool keepOriginal) const;

  std::filesystem::path folder_;
};

}  // namespace engine
