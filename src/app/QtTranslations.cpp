/*
 * Swaps the one translator for Qt's own texts; the old one is removed before the new load, so
 * English or a failed load leaves Qt's built-in texts.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {
std::unique_ptr<QTranslator> &installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
} // namespace

bool useQtTranslations(int language)
{
    if (std::unique_ptr<QTranslator> &old = installed()) {
        QCoreApplication::removeTranslator(old.get());
        old.reset();
    }
    const char *name = language == 0 ? "qtbase_de" : language == 2 ? "qtbase_fr" : nullptr;
    if (!name)
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromLatin1(name), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Installing passes no ownership, so the static holder must keep the translator alive.
    QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
    return true;
}
