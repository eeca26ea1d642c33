#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <optional>

// Loads the pictures of a folder on first use and keeps them for the rest of the run. A picture
// that loaded is never read again and every later call shares it; a failed load is not kept, so
// the next call tries again. Used from the main thread only.
class PictureStore
{
public:
    // The store of the application's resources folder, app().paths.resources, looked up at each
    // load so that it follows the folder the program installs after start-up.
    PictureStore() = default;
    // The store of one folder.
    explicit PictureStore(QString root) : fixedRoot(std::move(root)) {}

    // The picture of that file, or a null picture when there is no folder, no such file
    // (names are matched as written) or no picture in it.
    QImage picture(const QString &fileName);

private:
    std::optional<QString> fixedRoot;
    QHash<QString, QImage> loaded;
};
