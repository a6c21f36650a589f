/*
 * Keeps JSON tables as files in the folder given to the constructor. load checks the file and
 * passes its text to parse, which tries a strict parse, then a mended one, and falls back to
 * salvage when the nesting is too deep; a file over the size limit goes to salvage directly. save
 * writes a temporary file and renames it over the target, while placeAside gives a damaged or odd
 * file a second name. Both flush the folder and call onChanged after a change succeeds.
 */
#include "engine/json_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/json_salvage.h"

namespace engine {

namespace fs = std::filesystem;

JsonStore::JsonStore(fs::path folder) : folder_(std::move(folder)) {}

JsonStore::Loaded JsonStore::load(const std::string& name) const {
  Loaded out;
  const fs::path path = pathOf(name);
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    out.status = Status::Absent;
    return out;
  }
  // The file exists from here on, so each early return below reports damage and not absence.
  out.status = Status::Damaged;
  // Tested before opening, because opening a named pipe could block until something writes to it.
  if (!fs::is_regular_file(status)) {
    out.problem = "not a regular file";
    return out;
  }
  const auto size = fs::file_size(path, ec);
  if (ec) {
    out.problem = "cannot read its size: " + ec.message();
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.problem = std::string("cannot open it: ") + std::strerror(errno);
    return out;
  }
  // Decided from the size alone, so a huge file is never held in memory. A file of exactly 1048576
  // bytes is still read whole.
  if (size > kMaxFileBytes) return salvage(in, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
  std::ostringstream text;
  // An empty file gives an empty text, which parse reports as damaged.
  text << in.rdbuf();
  if (in.bad()) {
    out.problem = "cannot read it";
    return out;
  }
  return parse(text.str());
}

JsonStore::Loaded JsonStore::parse(const std::string& text) {
  using json_salvage::Parsed;
  Parsed parsed = json_salvage::parseLimited(text, kMaxDepth);
  json_salvage::Mended mended;
  if (parsed.outcome == Parsed::Outcome::Invalid) {
    // A bad byte in a text or a number beyond a double need not cost the rest of the file.
    mended = json_salvage::mendText(text);
    // If nothing was mended, a second parse would only fail the same way. For {"a":1e400} the
    // strict parse fails, the mended text parses, and the result is Ok with one note.
    if (mended.mended) {
      Parsed again = json_salvage::parseLimited(mended.text, kMaxDepth);
      // If mending did not help, the first result stays, so the error reported is about the file's
      // own text.
      if (again.outcome != Parsed::Outcome::Invalid) parsed = std::move(again);
    }
  }
  const std::string tooDeep = "nested more than " + std::to_string(kMaxDepth) + " levels deep";
  if (parsed.outcome == Parsed::Outcome::TooDeep) {
    std::istringstream in(mended.mended ? mended.text : text);
    return salvage(in, tooDeep);
  }
  Loaded out;
  if (parsed.outcome == Parsed::Outcome::Invalid) {
    out.status = Status::Damaged;
    out.problem = "not valid JSON: " + parsed.error;
    return out;
  }
  out.status = Status::Ok;
  out.value = std::move(parsed.value);
  out.mended = json_salvage::describe(mended.mended);
  return out;
}

JsonStore::Loaded JsonStore::salvage(std::istream& in, const std::string& why) {
  // A single member may use up the whole budget for kept members. Reading goes on to 64 times that
  // size, so small fields behind a huge one are still found.
  const json_salvage::Salvaged s = json_salvage::salvageRecord(
      in, {.maxValueBytes = kMaxFileBytes, .maxKeptBytes = kMaxFileBytes, .maxReadBytes = kMaxSalvageBytes,
           .maxDepth = kMaxDepth});
  Loaded out;
  // Only an object can be read by members, so an array nested too deep ends up damaged, with `why`
  // as its problem.
  if (!s.record) {
    out.status = Status::Damaged;
    out.problem = why;
    return out;
  }
  out.status = Status::Ok;
  out.value = s.value;
  out.mended.push_back(why + ": read field by field, keeping those that fit");
  out.mended.insert(out.mended.end(), s.notes.begin(), s.notes.end());
  return out;
}

namespace {

// One write() may take only part of the data: if 600 of 1000 bytes go out, the next turn sends the
// other 400. An interrupted call is repeated; on any other error errno is left for the caller to
// report.
bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A rename or link is an entry in the folder, so the folder needs its own flush to make the change
// last through a power loss. A failure is ignored, as the change itself is already made.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

bool JsonStore::save(const std::string& name, const nlohmann::json& value) const {
  std::error_code ec;
  // An error here is not checked: if the folder is missing, opening the temporary file fails and
  // reports it.
  fs::create_directories(folder_, ec);
  std::string text;
  try {
    // Texts that are not valid UTF-8 are written with replacement characters, never refused.
    text = value.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
  } catch (const nlohmann::json::exception& e) {
    std::fprintf(stderr, "roomescape: cannot write %s: %s\n", name.c_str(), e.what());
    return false;
  }
  text.push_back('\n');
  const fs::path target = pathOf(name);
  // It sits in the same folder because a rename cannot cross file systems. The process id keeps
  // two running programs from sharing a temporary file, and removeStaleTemporaries reads it back
  // to find the owner.
  const fs::path temp = pathOf(name + ".tmp-" + std::to_string(::getpid()));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::fprintf(stderr, "roomescape: cannot write %s: %s\n", temp.c_str(), std::strerror(errno));
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the real name on an
  // incomplete file.
  const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
  // Saved at once, since close() may change errno before the message is printed.
  const int writeErrno = errno;
  ::close(fd);
  if (!written) {
    std::fprintf(stderr, "roomescape: cannot write %s: %s\n", temp.c_str(),
                 std::strerror(writeErrno));
    fs::remove(temp, ec);
    return false;
  }
  if (stopBeforeRenameForTest) return false;
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    std::fprintf(stderr, "roomescape: cannot replace %s: %s\n", target.c_str(),
                 std::strerror(errno));
    fs::remove(temp, ec);
    return false;
  }
  syncFolder(folder_);
  if (onChanged) onChanged();
  return true;
}

void JsonStore::removeStaleTemporaries(const std::string& name) const {
  const std::string prefix = name + ".tmp-";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(prefix, 0) != 0) continue;
    const std::string pid = file.substr(prefix.size());
    // Only a suffix made up of digits is taken as a process id; other files that share the prefix
    // are left alone.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const long owner = std::strtol(pid.c_str(), nullptr, 10);
    if (owner == ::getpid()) continue;
    // Signal 0 sends nothing and only tests whether the process exists. A refusal for lack of
    // permission also means that it exists, so only ESRCH allows the removal.
    if (::kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;  // still running
    fs::remove(entry.path(), ec);
  }
}

// Gives the file a free ".damaged" name beside it, never replacing a file already there: a hard
// link first (link() never replaces, unlike rename()), then, where the file system has none, a
// rename or a copy. Moving drops the original name; keeping leaves it for the next save to replace.
std::optional<fs::path> JsonStore::placeAside(const std::string& name, bool keepOriginal) const {
  const fs::path from = pathOf(name);
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::string aside = name + ".damaged";
    if (n > 1) {
      aside += '-';
      aside += std::to_string(n);
    }
    const fs::path to = pathOf(aside);
    // Only a quick first test: another process may take the name before link() runs, and EEXIST
    // then moves on to the next number.
    if (fs::exists(to, ec)) continue;
    if (::link(from.c_str(), to.c_str()) == 0) {
      // After the link both names share one file. When the original is kept, the copy stays
      // unchanged only because save() renames a new file over the old name and never writes into
      // the existing one.
      if (!keepOriginal) ::unlink(from.c_str());
    } else if (errno == EEXIST) {
      continue;
    } else {
      const bool placed = keepOriginal ? fs::copy_file(from, to, fs::copy_options::none, ec)
                                       : ::rename(from.c_str(), to.c_str()) == 0;
      if (!placed) {
        const std::string why = keepOriginal ? ec.message() : std::strerror(errno);
        std::fprintf(stderr, "roomescape: cannot %s %s aside: %s\n", keepOriginal ? "keep a copy of" : "move",
                     from.c_str(), why.c_str());
        return std::nullopt;
      }
    }
    syncFolder(folder_);
    if (onChanged) onChanged();
    return to;
  }
  return std::nullopt;
}

std::optional<fs::path> JsonStore::setAside(const std::string& name) const { return placeAside(name, false); }

std::optional<fs::path> JsonStore::keepCopy(const std::string& name) const { return placeAside(name, true); }

}  // namespace engine
