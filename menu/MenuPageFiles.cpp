/*
 * Writes each page's files into the folder and lists the tool commands that turn them into menu
 * videos, without running them. For each page it writes the drawn PNG. Then, for each subpicture
 * stream (one for 4:3; full then letterbox for 16:9), it writes a highlight layer, a select layer
 * and a spumux description. In the steps, ffmpeg's still MPEG feeds the first spumux, each spumux
 * output feeds the next, and the last writes menu-<page>.mpg. The first file that cannot be
 * written ends the work with an error naming it.
 */
#include "menu/MenuPageFiles.h"

#include "menu/ButtonLayers.h"
#include "menu/SpumuxXml.h"

#include <QDir>
#include <QFile>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opens, every byte is written and the flush succeeds.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

QString cannotWrite(const QString& path)
{
    return QStringLiteral("The menu's file \"%1\" cannot be written").arg(QDir::toNativeSeparators(path));
}

} // namespace

QStringList WrittenMenu::pageVideos() const
{
    QStringList videos;
    for (const MenuPageFiles& page : pages)
        videos << page.video;
    return videos;
}

WrittenMenu WriteMenuPageFiles(const MenuLayout& layout, const MenuPageContent& content, const MenuAudio& audio,
                       const QString& folder, const QString& ffmpeg, const QString& spumux)
{
    WrittenMenu work;
    // A refused layout's refusal becomes the error.
    if (layout.refused()) {
        work.error = layout.refusal;
        return work;
    }
    const QDir dir(folder);
    QList<SubpictureShape> shapes = {SubpictureShape::Full};
    if (layout.aspect == DvdAspect::Wide16x9)
        shapes << SubpictureShape::Letterbox;

    for (const MenuPage& page : layout.pages) {
        const QString stem = dir.absoluteFilePath(QStringLiteral("menu-%1").arg(page.number));
        MenuPageFiles files;
        files.image = stem + QStringLiteral(".png");
        if (!DrawMenuPage(layout, page.number, content).save(files.image, "PNG")) {
            work.error = cannotWrite(files.image);
            return work;
        }
        const QString still = stem + QStringLiteral("-still.mpg");
        files.steps << MenuStep{MenuVideoCommand(files.image, layout.standard, layout.aspect, audio, still, ffmpeg), {}, {}};
        QString input = still;
        for (const SubpictureShape shape : shapes) {
            const QString kind = shape == SubpictureShape::Letterbox ? QStringLiteral("-letterbox") : QString();
            const QString highlight = stem + kind + QStringLiteral("-highlight.png");
            const QString select = stem + kind + QStringLiteral("-select.png");
            const QString xml = stem + kind + QStringLiteral("-spumux.xml");
            for (const auto& [path, layerKind] :
                 {std::pair{highlight, ButtonLayerKind::Highlight}, std::pair{select, ButtonLayerKind::Select}}) {
                if (!DrawButtonLayer(page, layout.frame, layerKind, shape).save(path, "PNG")) {
                    work.error = cannotWrite(path);
                    return work;
                }
                files.layers << path;
            }
            if (!writeFile(xml, SpumuxXml(page, layout.frame, layout.standard, shape, highlight, select))) {
                work.error = cannotWrite(xml);
                return work;
            }
            files.spumuxXml << xml;
            // For 16:9 page 1 the chain is menu-1-still.mpg, then menu-1-stream<N>.mpg for the
            // full stream, then menu-1.mpg. A 4:3 page goes straight from the still to menu-1.mpg.
            const QString output = shape == shapes.constLast()
                                       ? stem + QStringLiteral(".mpg")
                                       : stem + QStringLiteral("-stream%1.mpg").arg(SubpictureStream(shape));
            files.steps << SpumuxStep(xml, shape, input, output, spumux);
            input = output;
        }
        // The last output is the page's video.
        files.video = input;
        work.pages << files;
    }
    return work;
}
