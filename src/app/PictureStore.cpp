#include "app/PictureStore.h"

#include "app/App.h"

#include <QDir>
#include <QImageReader>

QImage PictureStore::picture(const QString &fileName)
{
    const auto hit = loaded.constFind(fileName);
    if (hit != loaded.constEnd())
        return *hit;

    QString root;
    if (fixedRoot)
        root = *fixedRoot;
    else if (const App *application = App::instance())
        root = application->paths.resources;
    if (root.isEmpty())
        return {};

    // The content decides the format, so a picture saved under the other extension still shows.
    QImageReader reader(QDir(root).filePath(fileName));
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (!image.isNull())
        loaded.insert(fileName, image);
    return image;
}
