// Components run from a sealed memory file: the registry creates them from
// the descriptor, refuses one that is not sealed, and the bytes cannot
// change once sealed. Signatures made by the signing tool verify with the
// public key it printed, and only with it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProbeInterface.h"
#include "com/Registry.h"
#include "com/SealedLibrary.h"
#include "vb/VbError.h"

namespace {

// Reads the whole file as binary into a string. A file that cannot be opened yields an empty
// string, since the stream reads nothing.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the number of the VbError a raw creation from the descriptor raises, or 0 when creation
// succeeds. Only VbError is caught, so any other exception still fails the test.
long ErrorOf(int descriptor, const char* className) {
  try {
    com::CreateObjectRawFromDescriptor(descriptor, className);
  } catch (const vb::VbError& e) {
    return e.Number();
  }
  return 0;
}

// The probe component built for these tests, in the folder the build passes as
// PROBE_COMPONENT_DIR.
const std::filesystem::path kProbe = std::filesystem::path(PROBE_COMPONENT_DIR) / "libcomprobe.so";

TEST(SealedLibrary, TheRegistryCreatesObjectsFromTheSealedBytes) {
  // Seals a copy of the probe library's bytes into a memory file named libcomprobe.so.
  const com::SealedLibrary sealed(ReadBytes(kProbe), "libcomprobe.so");
  // The library in the memory file is a copy of its own: it counts from 1,
  // whatever the copy in the component folder has made.
  com::SetComponentFolder(PROBE_COMPONENT_DIR);
  // Two objects made from the component folder advance that copy's counter. A count that starts
  // again at 1 below therefore shows the memory copy is a separate library.
  com::CreateObject<IProbe>("comprobe.clsProbe");
  com::CreateObject<IProbe>("comprobe.clsProbe");
  // Clearing the folder leaves the descriptor as the only source for the creations that follow.
  com::SetComponentFolder({});
  auto first = com::CreateObjectFromDescriptor<IProbe>(sealed.Descriptor(), "clsProbe");
  EXPECT_EQ(first->Made(), 1);
  auto second = com::CreateObjectFromDescriptor<IProbe>(sealed.Descriptor(), "clsProbe");
  // The second object comes from the library already loaded for this descriptor, so the counter
  // goes on to 2.
  EXPECT_EQ(second->Made(), 2) << "one library per memory file";
  // A class the library lacks fails with 429, the same number these tests expect for a refused
  // descriptor.
  EXPECT_EQ(ErrorOf(sealed.Descriptor(), "clsMissing"), 429);
  // The same bytes sealed again, here from their file, are the library
  // loaded already.
  const com::SealedLibrary again = com::SealedLibrary::FromFile(kProbe, "libcomprobe.so", 1 << 20);
  EXPECT_EQ(com::CreateObjectFromDescriptor<IProbe>(again.Descriptor(), "clsProbe")->Made(), 3);

  // Sealed: the bytes can no longer be written, grown or cut.
  EXPECT_EQ(::pwrite(sealed.Descriptor(), "x", 1, 0), -1);
  EXPECT_NE(::ftruncate(sealed.Descriptor(), 10), 0);
}

TEST(SealedLibrary, AFileIsSealedWholeOrRefusedWhenLargerThanAllowed) {
  const std::string bytes = ReadBytes(kProbe);
  // A limit equal to the file's size is accepted, so the limit is inclusive.
  const com::SealedLibrary sealed = com::SealedLibrary::FromFile(kProbe, "libcomprobe.so", bytes.size());
  // Reading the descriptor through /proc/self/fd gives the memory file's contents, which must
  // match the file byte for byte.
  EXPECT_EQ(ReadBytes("/proc/self/fd/" + std::to_string(sealed.Descriptor())), bytes);
  // F_GET_SEALS returns the seal bits, and the write seal must be among them.
  EXPECT_EQ(::fcntl(sealed.Descriptor(), F_GET_SEALS) & F_SEAL_WRITE, F_SEAL_WRITE);
  try {
    // A limit one byte under the file's size refuses it with a path/file access error whose
    // description mentions "larger than".
    com::SealedLibrary::FromFile(kProbe, "libcomprobe.so", bytes.size() - 1);
    ADD_FAILURE() << "a file one byte too large was sealed";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), vb::err::PathFileAccessError);
    EXPECT_NE(e.Description().find("larger than"), std::string::npos) << e.Description();
  }
  try {
    // A missing file is reported as FileNotFound, which is distinct from the size refusal.
    com::SealedLibrary::FromFile("/no/such/libcomprobe.so", "libcomprobe.so", bytes.size());
    ADD_FAILURE() << "a missing file was sealed";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), vb::err::FileNotFound);
  }
}

TEST(SealedLibrary, AnUnsealedDescriptorIsRefused) {
  // A plain read-only descriptor of the library file is not a sealed memory file and is refused
  // with 429.
  const int plain = ::open(kProbe.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(plain, 0);
  EXPECT_EQ(ErrorOf(plain, "clsProbe"), 429);
  ::close(plain);
  // This memory file allows sealing and holds the whole library but carries no seals, and it is
  // still refused, so the seals themselves are checked and not just the contents.
  const int memory = ::memfd_create("unsealed", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  const std::string bytes = ReadBytes(kProbe);
  ASSERT_EQ(::write(memory, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  EXPECT_EQ(ErrorOf(memory, "clsProbe"), 429);
  ::close(memory);
}

TEST(SealedLibrary, TheToolSignsWithAKeyWhosePublicHalfItPrints) {
  // The folder name includes the process id, so concurrent runs do not share a key or a library.
  const auto folder = std::filesystem::temp_directory_path() / ("signtool-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto key = folder / "deployment.key";
  const auto library = folder / "libpasswarden.so";
  std::filesystem::copy_file(kProbe, library);

  // The --new-key run creates the key file and prints the public half on its first output line,
  // which is read into printed below.
  const std::string newKey = std::string(SIGN_COMPONENT) + " --new-key " + key.string();
  FILE* out = ::popen(newKey.c_str(), "r");
  ASSERT_NE(out, nullptr);
  // fgets fills at most 199 characters of this zeroed buffer and stops after a newline.
  char printed[200] = {};
  ASSERT_NE(std::fgets(printed, sizeof printed, out), nullptr);
  EXPECT_EQ(::pclose(out), 0);
  // Only the owner may read and write the new key file, with no execute, group or other bits.
  EXPECT_EQ(std::filesystem::status(key).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // A second --new-key run on the same path must exit non-zero.
  EXPECT_NE(std::system(newKey.c_str()), 0) << "an existing key is never replaced";

  // Signing writes the detached signature beside the library, as libpasswarden.so.sig, which is
  // read below.
  ASSERT_EQ(std::system((std::string(SIGN_COMPONENT) + " " + key.string() + " " + library.string()).c_str()), 0);
  const std::string bytes = ReadBytes(library);
  const std::string signature = ReadBytes(folder / "libpasswarden.so.sig");
  const com::PublicKey publicKey = com::PublicKeyFromHex(printed);
  EXPECT_EQ(signature.size(), com::kSignatureBytes);
  EXPECT_TRUE(com::VerifyDetached(bytes, signature, publicKey));
  // SignedBy on a SealedLibrary of the same bytes gives the same verdict as VerifyDetached.
  EXPECT_TRUE(com::SealedLibrary(bytes, "signed").SignedBy(signature, publicKey));

  std::string changed = bytes;
  // Flipping one bit of byte 100 must be enough to make verification fail.
  changed[100] ^= 0x20;
  com::PublicKey otherKey{};
  com::SecretKey otherSecret{};
  // A freshly generated pair supplies a public key that did not make the signature.
  com::NewKeyPair(otherKey, otherSecret);
  EXPECT_FALSE(com::VerifyDetached(changed, signature, publicKey));
  EXPECT_FALSE(com::VerifyDetached(bytes, signature, otherKey));
  // A signature cut to 63 bytes is refused.
  EXPECT_FALSE(com::VerifyDetached(bytes, signature.substr(0, 63), publicKey));
  EXPECT_FALSE(com::VerifyDetached(bytes, signature, com::PublicKey{})) << "the zero key verifies nothing";
  std::filesystem::remove_all(folder);
}

}  // namespace
