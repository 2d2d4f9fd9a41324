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

// How the poster application takes selected pictures: version 1 takes none, later versions
// through their loader; a version that does not start with a number, on the command line as any
// program does.
enum class QuorvinPictureChannel { None, Loader, CommandLine };
QuorvinPictureChannel PictureChannel(const QuorvinInstallation& installation);

// Whether `path` names the poster application or its loader by file name, with or without the
// ".exe" of their original names, ignoring case.
bool IsQuorvinProgram(const QString& path);
bool IsQuorvinOrLoader(const QString& path);
