#pragma once

#include <QString>

// The poster application as its installer declared it (a read-only registry key).
struct QuorvinInstallation {
  bool declared = false;  // the key holds ExePath
  QString exePath;
  QString version;
  QString loaderPath;
};

QuorvinInstallation ReadQuorvinInstallation();

// The number before the first "." of a version text; 0 when it does not start with one.
int MajorVersion(const QString& version);

// Whether `path` names the poster application or its loader by file name, with or without the
// ".exe" of their original names, ignoring case.
bool IsQuorvinProgram(const QString& path);
bool IsQuorvinOrLoader(const QString& path);
