#pragma once

// The camera shooting information of one picture: display texts and the numbers behind them.
// An empty text means no value was found. Exposure time, aperture and focal length are unsigned
// rationals, as Exif stores them; the exposure compensation is signed.

#include <QString>

#include <cstdint>

struct ShootingInfo {
  QString make;
  QString model;
  QString dateTaken;
  QString exposureTimeText;
  QString fNumberText;
  QString meteringModeText;
  QString exposureBiasText;
  QString focalLengthText;
  QString exposureProgramText;
  QString subjectDistanceText;
  QString lightSourceText;
  QString flashText;
  int32_t isoKnown = 0;
  QString isoText;
  QString widthText;
  QString heightText;
  QString xResolutionText;
  QString yResolutionText;
  QString rightsNotice;
  uint32_t exposureTimeNum = 0;
  uint32_t exposureTimeDen = 0;
  uint32_t fNumberNum = 0;
  uint32_t fNumberDen = 0;
  int32_t exposureBiasKnown = 0;
  int32_t exposureBiasNum = 0;
  int32_t exposureBiasDen = 0;
  uint32_t focalLengthNum = 0;
  uint32_t focalLengthDen = 0;

  friend bool operator==(const ShootingInfo&, const ShootingInfo&) = default;
};

// Every text empty, every number and flag 0.
void ClearShootingInfo(ShootingInfo& info);
