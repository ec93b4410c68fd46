/*
 * Carries file operations over to the page's main thread, where the page's script object does the
 * storage work, and blocks the caller until the answer is back. Both reads share ReadFrom, which
 * has the page copy the content into allocated memory, and Take, which turns that memory into a
 * string and frees it. File content crosses as text with one character for each byte.
 */
#include "platform/web/web_files.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <cstdlib>

namespace velmoran {
namespace {

// The page copies a file's bytes into memory it allocates for us and says how many.
std::optional<std::string> Take(int address, int length, size_t max_bytes) {
  // Zero means the page found no file. An empty file still has an address, since the page
  // allocates one byte more than the length.
  if (address == 0) return std::nullopt;
  char* bytes = reinterpret_cast<char*>(static_cast<uintptr_t>(address));
  std::string text(bytes, static_cast<size_t>(length));
  std::free(bytes);
  // The limit is applied only after the whole file has been copied.
  if (text.size() > max_bytes) text.resize(max_bytes);
  return text;
}

std::optional<std::string> ReadFrom(int installed, const std::string& name, size_t max_bytes) {
  int length = 0;
  // The call must be synchronous, because the page writes the length into a local variable of this
  // function.
  const int address = MAIN_THREAD_EM_ASM_INT(
      {
        const text = Module.velmoranPage.readFile(UTF8ToString($0), $1 != 0);
        if (text === null) return 0;
        const address = _malloc(text.length + 1);
        for (let i = 0; i < text.length; ++i) HEAPU8[address + i] = text.charCodeAt(i) & 255;
        HEAP32[$2 >> 2] = text.length;
        return address;
      },
      name.c_str(), installed, &length);
  return Take(address, length, max_bytes);
}

}  // namespace

std::optional<std::string> WebFiles::Read(const std::string& name, size_t max_bytes) {
  return ReadFrom(0, name, max_bytes);
}

std::optional<std::string> WebFiles::ReadInstalled(const std::string& name, size_t max_bytes) {
  return ReadFrom(1, name, max_bytes);
}

bool WebFiles::Write(const std::string& name, std::string_view bytes) {
  return MAIN_THREAD_EM_ASM_INT(
             {
               let text = "";
               for (let i = 0; i < $2; i += 8192) {
                 // Each byte becomes a separate argument of fromCharCode, and engines limit how
                 // many a call may take. So 20000 bytes go in pieces of 8192, 8192 and 3616.
                 const part = HEAPU8.slice($1 + i, $1 + Math.min($2, i + 8192));
                 text += String.fromCharCode.apply(null, part);
               }
               return Module.velmoranPage.writeFile(UTF8ToString($0), text) ? 1 : 0;
             },
             name.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
}

bool WebFiles::Remove(const std::string& name) {
  return MAIN_THREAD_EM_ASM_INT(
             { return Module.velmoranPage.removeFile(UTF8ToString($0)) ? 1 : 0; },
             name.c_str()) != 0;
}

bool WebFiles::Exists(const std::string& name) {
  return MAIN_THREAD_EM_ASM_INT(
             { return Module.velmoranPage.fileExists(UTF8ToString($0)) ? 1 : 0; },
             name.c_str()) != 0;
}

}  // namespace velmoran
