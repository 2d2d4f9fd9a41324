#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The string `id` of the program's resource library; "" when there is none (or no library).
QString LoadResString(uint32_t id);

// Fills the "%s" and "%d" places of a resource text, in order, with `arguments` ("%%" is a
// percent sign). The arguments are inserted as text and never read as format directives;
// places without an argument stay empty.
QString FormatResText(const QString& text, const QStringList& arguments);
