// Turns one language's resource sources into a C++ file that defines the library's table:
//   rcgen <code> <version> <strings.txt> <templates.txt> <out.cpp> <resources dir>...
// strings.txt:   "<id>\t<text>" per line; escapes \n \t \\ ; "#" starts a comment line;
//                "@{version}" stands for the program's version, so it is written only in the build.
// templates.txt: "<key>\t<text>" per line, the same escapes: texts of dialogs and menus.
// dialogs/<id>.ui and menus/<id>.menu may use "@{key}" for a template text of the language
// (XML-escaped in forms). bitmaps/, icons/, cursors/ hold "<id>.<ext>" image files, bitmaps/ also
// "<id>@2x.<ext>" ones painted at twice the pixels per side; toolbars/ "<id>.toolbar" scripts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Unescape(const std::string& text, const std::string& where) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    const char next = i + 1 < text.size() ? text[++i] : '\0';
    switch (next) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default: throw std::runtime_error(where + ": unknown escape");
    }
  }
  return out;
}

// "<key>\t<text>" lines into a map; duplicate keys are an error.
std::map<std::string, std::string> ReadTable(const fs::path& path) {
  std::map<std::string, std::string> table;
  if (!fs::exists(path)) return table;
  std::istringstream lines(ReadFile(path));
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    const std::string where = path.string() + ":" + std::to_string(number);
    if (tab == std::string::npos || tab == 0) throw std::runtime_error(where + ": expected <key><TAB><text>");
    const std::string key = line.substr(0, tab);
    if (!table.emplace(key, Unescape(line.substr(tab + 1), where)).second)
      throw std::runtime_error(where + ": duplicate " + key);
  }
  return table;
}

std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string SubstituteTemplateTexts(const std::string& source, const std::map<std::string, std::string>& texts,
                                    bool xml, const std::string& where) {
  std::string out;
  size_t pos = 0;
  while (true) {
    const size_t open = source.find("@{", pos);
    if (open == std::string::npos) break;
    const size_t close = source.find('}', open);
    if (close == std::string::npos) throw std::runtime_error(where + ": unterminated @{");
    const std::string key = source.substr(open + 2, close - open - 2);
    const auto found = texts.find(key);
    if (found == texts.end()) throw std::runtime_error(where + ": no template text '" + key + "'");
    out += source.substr(pos, open - pos);
    out += xml ? XmlEscape(found->second) : found->second;
    pos = close + 1;
  }
  return out + source.substr(pos);
}

std::string CLiteral(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    }
  }
  return out + "\"";
}

struct Blob {
  unsigned id;
  std::string bytes;
};

// The files "<id><suffix>.<ext>" of a folder: suffix "" for the pictures at one device pixel per
// logical pixel, "@2x" for bitmaps painted at twice the pixels per side.
void ReadFolderBlobs(const fs::path& folder, const std::map<std::string, std::string>& texts,
                     const std::string& substitutedExtension, const std::string& suffix, std::map<unsigned, Blob>& blobs) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string stem = entry.path().stem().string();
    if (!entry.is_regular_file() || stem.size() <= suffix.size() || stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    stem.resize(stem.size() - suffix.size());
    if (stem.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string bytes = ReadFile(entry.path());
    if (entry.path().extension() == substitutedExtension)
      bytes = SubstituteTemplateTexts(bytes, texts, substitutedExtension == ".ui", entry.path().string());
    const unsigned id = static_cast<unsigned>(std::stoul(stem));
    if (!blobs.emplace(id, Blob{id, std::move(bytes)}).second)
      throw std::runtime_error(entry.path().string() + ": duplicate id");
  }
}

// The "<id>.<ext>" files of `kind` in every resource folder; an id may appear only once.
std::vector<Blob> ReadBlobs(const std::vector<fs::path>& roots, const std::string& kind,
                            const std::map<std::string, std::string>& texts, const std::string& substitutedExtension,
                            const std::string& suffix = "") {
  std::map<unsigned, Blob> blobs;
  for (const fs::path& root : roots) {
    if (fs::is_directory(root / kind)) ReadFolderBlobs(root / kind, texts, substitutedExtension, suffix, blobs);
  }
  std::vector<Blob> sorted;
  for (auto& [id, blob] : blobs) sorted.push_back(std::move(blob));
  return sorted;
}

void WriteBlobList(std::ostream& out, const std::string& name, const std::vector<Blob>& blobs) {
  if (blobs.empty()) {
    out << "constexpr PvBlobList k" << name << "{nullptr, 0};\n";
    return;
  }
  for (const Blob& blob : blobs)
    out << "const char k" << name << blob.id << "[] = " << CLiteral(blob.bytes) << ";\n";
  out << "const PvBlobEntry k" << name << "Entries[] = {\n";
  for (const Blob& blob : blobs)
    out << "  {" << blob.id << "u, reinterpret_cast<const unsigned char*>(k" << name << blob.id << "), "
        << blob.bytes.size() << "u},\n";
  out << "};\nconstexpr PvBlobList k" << name << "{k" << name << "Entries, " << blobs.size() << "u};\n";
}

void Generate(const std::string& code, const std::string& version, const fs::path& stringsFile,
              const fs::path& templatesFile, const fs::path& outFile, const std::vector<fs::path>& roots) {
  const std::map<std::string, std::string> buildTexts{{"version", version}};
  std::map<unsigned, std::string> strings;
  for (const auto& [key, text] : ReadTable(stringsFile)) {
    if (key.find_first_not_of("0123456789") != std::string::npos)
      throw std::runtime_error(stringsFile.string() + ": string id '" + key + "' is not a number");
    const std::string where = stringsFile.string() + ": string " + key;
    strings[static_cast<unsigned>(std::stoul(key))] = SubstituteTemplateTexts(text, buildTexts, false, where);
  }
  const auto texts = ReadTable(templatesFile);

  std::ostringstream out;
  out << "// Generated by rcgen for language " << code << ". Do not edit.\n"
      << "#include \"platform/resources/ResourceTable.h\"\n\nnamespace {\n";
  out << "const PvStringEntry kStrings[] = {\n";
  for (const auto& [id, text] : strings) out << "  {" << id << "u, " << CLiteral(text) << "},\n";
  if (strings.empty()) out << "  {0u, \"\"},\n";
  out << "};\n";
  WriteBlobList(out, "Dialogs", ReadBlobs(roots, "dialogs", texts, ".ui"));
  WriteBlobList(out, "Menus", ReadBlobs(roots, "menus", texts, ".menu"));
  WriteBlobList(out, "Bitmaps", ReadBlobs(roots, "bitmaps", texts, ""));
  WriteBlobList(out, "Icons", ReadBlobs(roots, "icons", texts, ""));
  WriteBlobList(out, "Cursors", ReadBlobs(roots, "cursors", texts, ""));
  WriteBlobList(out, "Toolbars", ReadBlobs(roots, "toolbars", texts, ""));
  WriteBlobList(out, "Bitmaps2x", ReadBlobs(roots, "bitmaps", texts, "", "@2x"));
  out << "const PvResourceTable kTable{PICTAVO_RESOURCE_ABI, " << CLiteral(code) << ", kStrings, "
      << strings.size() << "u, kDialogs, kMenus, kBitmaps, kIcons, kCursors, kToolbars, kBitmaps2x};\n}  // namespace\n\n"
      << "extern \"C\" __attribute__((visibility(\"default\"))) const PvResourceTable* PictavoResourceTable() {\n"
      << "  return &kTable;\n}\n";

  // Rewrite only on change so that an unchanged language does not relink.
  const std::string generated = out.str();
  if (fs::exists(outFile) && ReadFile(outFile) == generated) return;
  std::ofstream file(outFile, std::ios::binary | std::ios::trunc);
  file << generated;
  if (!file) throw std::runtime_error("cannot write " + outFile.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::cerr << "usage: rcgen <code> <version> <strings.txt> <templates.txt> <out.cpp> <resources dir>...\n";
    return 2;
  }
  try {
    Generate(argv[1], argv[2], argv[3], argv[4], argv[5], std::vector<fs::path>(argv + 6, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "rcgen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
