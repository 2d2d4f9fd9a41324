#pragma once

#include "platform/resources/ResourceTable.h"

#include <QByteArray>
#include <QString>

#include <memory>

// A loaded resource library: strings, dialog templates, menus, bitmaps, icons, cursors and toolbars by
// number. The library stays loaded for as long as the object lives.
class ResourceLibrary {
 public:
  // Loads "Vardeno<code>.so" by the normal library search; null when it is missing or is not a
  // resource library of this program.
  static std::unique_ptr<ResourceLibrary> Load(const QString& languageCode);
  static QString FileNameFor(const QString& languageCode);

  ~ResourceLibrary();
  ResourceLibrary(const ResourceLibrary&) = delete;
  ResourceLibrary& operator=(const ResourceLibrary&) = delete;

  QString LanguageCode() const;
  // "" when the library has no string with this number.
  QString String(uint32_t id) const;
  QByteArray DialogTemplate(uint32_t id) const;
  QByteArray MenuTemplate(uint32_t id) const;
  QByteArray Bitmap(uint32_t id) const;
  // The bitmap painted at twice the pixels per side, for dense screens; empty where none was.
  QByteArray Bitmap2x(uint32_t id) const;
  QByteArray Icon(uint32_t id) const;
  QByteArray Cursor(uint32_t id) const;
  QByteArray Toolbar(uint32_t id) const;

 private:
  ResourceLibrary(void* handle, const PvResourceTable* table);
  void* handle_;
  const PvResourceTable* table_;
};

// The library the program runs with (the framework's "resource handle"). Null before start-up
// has loaded one; the process keeps it until it ends.
ResourceLibrary* CurrentResources();
void SetCurrentResources(std::unique_ptr<ResourceLibrary> library);
