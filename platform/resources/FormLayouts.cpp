#include "platform/resources/FormLayouts.h"

#include <QXmlStreamReader>

#include <vector>

bool EachWidgetHasAtMostOneLayout(const QByteArray& form) {
  QXmlStreamReader reader(form);
  // Per open element: whether it is a widget, and how many layouts it holds directly.
  struct Open {
    bool widget;
    int layouts;
  };
  std::vector<Open> open;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::EndElement && !open.empty()) open.pop_back();
    if (token != QXmlStreamReader::StartElement) continue;
    const bool layout = reader.name() == QLatin1String("layout");
    if (layout && !open.empty() && open.back().widget && ++open.back().layouts > 1) return false;
    open.push_back({reader.name() == QLatin1String("widget"), 0});
  }
  return true;
}
