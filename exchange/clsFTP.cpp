/*
 * Carries out the FTP client's operations on an net::FtpSession. Each operation calls the session,
 * stores a failure text in lastError_ through RecordFailure, and raises Status when a step
 * succeeds. SendFile checks the local file and the remote name, uploads under the part prefix and
 * then renames the file. GetFile fetches into a hidden, randomly named file beside the target and
 * renames it over the target.
 */
#include "clsFTP.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "vb/VbError.h"

namespace {

constexpr const char* kEmptyFile = "Attempting to send an empty file";
constexpr const char* kCancelled = "Transfer cancelled by the user";
constexpr const char* kRefused = "The server refused the request";
constexpr const char* kNoHelp = "no help available on this error";
// A file on its way to the server is stored under this prefix, which no
// certified-data file name begins with, and renamed when it is whole.
constexpr const char* kPartPrefix = "part-";

// A name beside the target for the file while it arrives.
std::filesystem::path ArrivingBeside(const std::filesystem::path& target) {
  // Each thread gets its own generator, seeded once, so name picking shares no state between
  // threads. Example: target /data/cert.txt arrives as /data/.cert.txt.<up to nine digits>.part.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return target.parent_path() /
         ("." + target.filename().string() + "." + std::to_string(random() % 1000000000) + ".part");
}

}  // namespace

void clsFTP::RaiseStatus(std::string text) {
  if (Status) Status(text);
}

std::string clsFTP::ErrorText(long number) const {
  // A refusal uses the fixed text. Any other number asks the session for its code's text, and an
  // empty answer falls back to kNoHelp.
  std::string text = number == kServerRefused ? kRefused : net::FtpSession::CodeText(static_cast<int>(number));
  if (text.empty()) text = kNoHelp;
  std::string result = std::to_string(number) + ": " + text;
  // Only a refusal gets the server's last reply appended after a carriage return, as in "12003:
  // The server refused the request\r<reply>".
  if (number == kServerRefused) result += "\r" + session_.LastReply();
  return result;
}

void clsFTP::RecordFailure() {
  // A cancellation outranks any error code the session also holds, and a refusal outranks the
  // session's own error code.
  if (session_.Cancelled())
    lastError_ = kCancelled;
  else
    lastError_ = ErrorText(session_.ServerRefused() ? kServerRefused : session_.ErrorCode());
}

bool clsFTP::Connect() {
  // Closing first means a repeated Connect replaces the earlier connection rather than keeping
  // both.
  session_.Close();
  if (!session_.Login(Server, Port, Username, Password)) {
    RecordFailure();
    return false;
  }
  RaiseStatus("Connected to " + Server);
  return true;
}

void clsFTP::Disconnect() { session_.Close(); }

bool clsFTP::SetDirectory(std::string& folder) {
  if (!session_.ChangeFolder(folder)) {
    RecordFailure();
    return false;
  }
  RaiseStatus("Current Directory: " + folder);
  return true;
}

void clsFTP::DropPart(const std::string& part) {
  // The cancel flag is cleared first so that, after a cancelled send, the delete can still run.
  session_.ClearCancel();
  session_.Delete(part);
}

bool clsFTP::SendFile(std::string source, std::string& remoteName) {
  std::string part;
  try {
    if (remoteName.empty()) {
      // Example: source /tmp/out/cert.dat gives the remote name cert.dat; a source without a slash
      // is used whole.
      const auto slash = source.rfind('/');
      remoteName = slash == std::string::npos ? source : source.substr(slash + 1);
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) vb::Raise(vb::err::FileNotFound);
    std::ifstream file(source, std::ios::binary);
    // The open stream is handed to Send. A failure to open raises a VB error, which the catch
    // below turns into lastError_.
    if (!file) vb::Raise(vb::err::PathFileAccessError);
    const std::uintmax_t length = std::filesystem::file_size(source);
    if (length == 0) {
      lastError_ = kEmptyFile;
      return false;
    }
    // An empty optional means the existence check itself failed, which is different from the name
    // being free.
    const std::optional<bool> exists = session_.Exists(remoteName);
    if (!exists) {
      RecordFailure();
      return false;
    }
    if (*exists) {
      lastError_ = remoteName + " already exists on the server";
      return false;
    }
    // part is set only here, so the failure path after the catch deletes a server file only once
    // an upload may have begun.
    part = kPartPrefix + remoteName;
    const bool sent = session_.Send(file, length, part, [this](std::uint64_t count) {
      RaiseStatus("Bytes Transferred: " + std::to_string(count));
    });
    // The rename runs only after a whole send. Either failure is recorded before DropPart, so the
    // text describes the transfer and not the delete.
    if (!sent || !session_.Rename(part, remoteName)) {
      RecordFailure();
      DropPart(part);
      return false;
    }
    RaiseStatus("Transfer Complete: " + std::to_string(length) + " Bytes Total");
    return true;
  } catch (const vb::VbError& e) {
    lastError_ = e.Description();
  } catch (const std::exception& e) {
    lastError_ = e.what();
  }
  // Reached only from the catch blocks; a part that was already dropped or renamed returned
  // earlier.
  if (!part.empty()) DropPart(part);
  return false;
}

bool clsFTP::GetFile(std::string remoteName, std::string localPath, std::uint64_t maxBytes) {
  const std::filesystem::path target(localPath);
  const std::filesystem::path arriving = ArrivingBeside(target);
  std::error_code ec;
  // A failed fetch, including one beyond maxBytes, removes the partial file and leaves any
  // existing target untouched.
  if (!session_.Fetch(remoteName, arriving.string(), maxBytes)) {
    RecordFailure();
    std::filesystem::remove(arriving, ec);
    return false;
  }
  // The target is replaced only by a whole file. If the rename fails, the arriving file is removed
  // and a path-access error naming the local path is raised to the caller.
  std::filesystem::rename(arriving, target, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(arriving, ignored);
    vb::Raise(vb::err::PathFileAccessError, vb::ErrorDescription(vb::err::PathFileAccessError) + " (" + localPath +
                                                ": " + ec.message() + ")");
  }
  return true;
}
