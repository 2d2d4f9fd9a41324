/*
 * Opens a language's shared library, checks its table and answers lookups by number from the
 * library's memory. Load accepts only a table with the expected ABI version, and the object then
 * holds the handle until its destructor closes it. Strings are copied into a QString, but blobs
 * are returned as views of the library's data, so they must not be used once the object is gone.
 * One process-wide slot owns the library in current use.
 */
#include "platform/resources/ResourceLibrary.h"

#include <dlfcn.h>

#include <algorithm>

namespace {

// A binary search that needs entries in ascending id order. It stops at the first id not below the
// wanted one: among 10, 20 and 30, a search for 15 stops at 20, and the comparison after it turns
// that into an empty result.
QByteArray FindBlob(const PvBlobList& list, uint32_t id) {
  const PvBlobEntry* end = list.entries + list.count;
  const PvBlobEntry* it = std::lower_bound(list.entries, end, id,
                                           [](const PvBlobEntry& e, uint32_t v) { return e.id < v; });
  if (it == end || it->id != id) return {};
  return QByteArray::fromRawData(reinterpret_cast<const char*>(it->data), static_cast<qsizetype>(it->size));
}

const PvStringEntry* FindString(const PvResourceTable* table, uint32_t id) {
  const PvStringEntry* end = table->strings + table->stringCount;
  const PvStringEntry* it = std::lower_bound(table->strings, end, id,
                                             [](const PvStringEntry& e, uint32_t v) { return e.id < v; });
  return (it == end || it->id != id) ? nullptr : it;
}

std::unique_ptr<ResourceLibrary>& CurrentSlot() {
  static std::unique_ptr<ResourceLibrary> current;
  return current;
}

}  // namespace

QString ResourceLibrary::FileNameFor(const QString& languageCode) {
  return "Vardeno" + languageCode + ".so";
}

std::unique_ptr<ResourceLibrary> ResourceLibrary::Load(const QString& languageCode) {
  const QByteArray name = FileNameFor(languageCode).toLocal8Bit();
  void* handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  auto entry = reinterpret_cast<PvResourceTableFn>(dlsym(handle, PICTAVO_RESOURCE_ENTRY));
  // A library without the entry symbol leaves the table null, so it takes the same way out as one
  // with the wrong version.
  const PvResourceTable* table = entry ? entry() : nullptr;
  if (!table || table->abiVersion != PICTAVO_RESOURCE_ABI) {
    dlclose(handle);
    return nullptr;
  }
  return std::unique_ptr<ResourceLibrary>(new ResourceLibrary(handle, table));
}

ResourceLibrary::ResourceLibrary(void* handle, const PvResourceTable* table) : handle_(handle), table_(table) {}

ResourceLibrary::~ResourceLibrary() { dlclose(handle_); }

QString ResourceLibrary::LanguageCode() const { return QString::fromUtf8(table_->languageCode); }

QString ResourceLibrary::String(uint32_t id) const {
  const PvStringEntry* entry = FindString(table_, id);
  return entry ? QString::fromUtf8(entry->text) : QString();
}

QByteArray ResourceLibrary::DialogTemplate(uint32_t id) const { return FindBlob(table_->dialogs, id); }
QByteArray ResourceLibrary::MenuTemplate(uint32_t id) const { return FindBlob(table_->menus, id); }
QByteArray ResourceLibrary::Bitmap(uint32_t id) const { return FindBlob(table_->bitmaps, id); }
QByteArray ResourceLibrary::Bitmap2x(uint32_t id) const { return FindBlob(table_->bitmaps2x, id); }
QByteArray ResourceLibrary::Icon(uint32_t id) const { return FindBlob(table_->icons, id); }
QByteArray ResourceLibrary::Cursor(uint32_t id) const { return FindBlob(table_->cursors, id); }
QByteArray ResourceLibrary::Toolbar(uint32_t id) const { return FindBlob(table_->toolbars, id); }

ResourceLibrary* CurrentResources() { return CurrentSlot().get(); }

// The assignment destroys the previous library and closes its handle, so blobs and pointers taken
// from it must be out of use by then.
void SetCurrentResources(std::unique_ptr<ResourceLibrary> library) { CurrentSlot() = std::move(library); }
