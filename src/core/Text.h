#pragma once

#include <QCoreApplication>
#include <QString>
#include <initializer_list>

namespace dayloom {

// User-visible texts: looked up in the translation table with the English
// wording as the key, so the English text shows where no translation differs.
inline QString tr(const char *english) { return QCoreApplication::translate("Dayloom", english); }

// Fills "{}" placeholders in order with the given values; surplus placeholders
// stay as they are.
QString fillPlaceholders(const QString &text, std::initializer_list<QString> values);

// Loads the translation table for the system locale from the translations
// folder (English is the source language and the fallback).
void installTranslations(QCoreApplication &app);

} // namespace dayloom
