/*
 * Turns a DiscNavigation into JSON and back, and turns landings, lengths and streams into the
 * words the reports use. Writers leave out what is empty or meaningless: page and button appear
 * only for a menu landing, pagesPassed, detail and error only when not empty. Readers take any
 * missing field as zero, empty or the struct's default, so a written object reads back to the same
 * values. Each JSON key name must match between the writer and the reader of the same field. The
 * two lookup methods find a page or a title by its number.
 */
#include "check/DiscNavigation.h"

#include <QJsonArray>

namespace {

// One table serves both directions, so a kind and its name cannot drift apart; LandingKindName and
// LandingFromJson both scan it. The function-local static is built once, on first use.
const QList<std::pair<LandingKind, QString>>& kindNames()
{
    static const QList<std::pair<LandingKind, QString>> names{
        {LandingKind::NotPlayed, QStringLiteral("not played")}, {LandingKind::Menu, QStringLiteral("menu")},
        {LandingKind::Still, QStringLiteral("still")},          {LandingKind::End, QStringLiteral("end")},
        {LandingKind::Loop, QStringLiteral("loop")},            {LandingKind::Error, QStringLiteral("error")},
        {LandingKind::Aborted, QStringLiteral("aborted")},      {LandingKind::Hang, QStringLiteral("hang")},
    };
    return names;
}

QJsonArray numbersJson(const QList<int>& numbers)
{
    QJsonArray array;
    for (const int n : numbers)
        array.append(n);
    return array;
}

// A missing or non-array value gives an empty list, and a non-number entry gives 0.
QList<int> numbersFromJson(const QJsonValue& value)
{
    QList<int> numbers;
    for (const QJsonValue& n : value.toArray())
        numbers << n.toInt();
    return numbers;
}

QJsonArray coloursJson(const QList<SubpictureColour>& colours)
{
    QJsonArray array;
    for (const SubpictureColour& c : colours)
        array.append(QJsonObject{{"y", c.y}, {"cr", c.cr}, {"cb", c.cb}, {"contrast", c.contrast}});
    return array;
}

// Missing cr and cb default to 128 and missing y and contrast to 0, matching SubpictureColour's
// own defaults, so an absent field reads as a transparent default colour.
QList<SubpictureColour> coloursFromJson(const QJsonValue& value)
{
    QList<SubpictureColour> colours;
    for (const QJsonValue& c : value.toArray()) {
        const QJsonObject o = c.toObject();
        colours << SubpictureColour{o["y"].toInt(), o["cr"].toInt(128), o["cb"].toInt(128), o["contrast"].toInt()};
    }
    return colours;
}

// Sound streams carry their format; subtitles are written without it, and streamsFromJson then
// reads their format as empty.
QJsonArray streamsJson(const QList<StreamLanguage>& streams, bool withFormat)
{
    QJsonArray array;
    for (const StreamLanguage& s : streams) {
        QJsonObject o{{"language", s.language}};
        if (withFormat)
            o.insert("format", s.format);
        array.append(o);
    }
    return array;
}

QList<StreamLanguage> streamsFromJson(const QJsonValue& value)
{
    QList<StreamLanguage> streams;
    for (const QJsonValue& s : value.toArray())
        streams << StreamLanguage{s.toObject()["language"].toString(), s.toObject()["format"].toString()};
    return streams;
}

// Numbers joined by comma and space, e.g. {2, 5} gives "2, 5".
QString titleList(const QList<int>& titles)
{
    QStringList texts;
    for (const int t : titles)
        texts << QString::number(t);
    return texts.join(QStringLiteral(", "));
}

} // namespace

// Returns the first page with that number, or null. The pointer points into menus, so a change to
// the list's size can move the pages and leave it dangling.
CheckedPage* DiscNavigation::menu(int page)
{
    for (CheckedPage& m : menus) {
        if (m.page == page)
            return &m;
    }
    return nullptr;
}

// The const_cast is harmless here because the non-const overload only searches and returns a
// pointer; it never modifies the list.
const CheckedPage* DiscNavigation::menu(int page) const
{
    return const_cast<DiscNavigation*>(this)->menu(page);
}

const PlayedTitle* DiscNavigation::title(int number) const
{
    for (const PlayedTitle& t : titles) {
        if (t.title == number)
            return &t;
    }
    return nullptr;
}

// A kind missing from the table gives an empty name.
QString LandingKindName(LandingKind kind)
{
    for (const auto& [k, name] : kindNames()) {
        if (k == kind)
            return name;
    }
    return QString();
}

QJsonObject LandingJson(const Landing& landing)
{
    QJsonObject json{{"to", LandingKindName(landing.kind)}, {"titles", numbersJson(landing.titles)}};
    if (landing.kind == LandingKind::Menu) {
        json.insert("page", landing.page);
        json.insert("button", landing.button);
    }
    if (!landing.pagesPassed.isEmpty())
        json.insert("pagesPassed", numbersJson(landing.pagesPassed));
    if (!landing.detail.isEmpty())
        json.insert("detail", landing.detail);
    return json;
}

// An unknown or missing "to" leaves the kind at NotPlayed. If several names matched, the last one
// would win. Page and button are read for every kind and come back 0 where they were left out.
Landing LandingFromJson(const QJsonObject& json)
{
    Landing landing;
    const QString to = json["to"].toString();
    for (const auto& [k, name] : kindNames()) {
        if (name == to)
            landing.kind = k;
    }
    landing.titles = numbersFromJson(json["titles"]);
    landing.page = json["page"].toInt();
    landing.button = json["button"].toInt();
    landing.pagesPassed = numbersFromJson(json["pagesPassed"]);
    landing.detail = json["detail"].toString();
    return landing;
}

// A button's area is stored as the array [x0, y0, x1, y1], and its press landing under "goesTo".
// NavigationFromJson reads back exactly these keys.
QJsonObject NavigationJson(const DiscNavigation& navigation)
{
    QJsonArray menus;
    for (const CheckedPage& page : navigation.menus) {
        QJsonArray buttons;
        for (const CheckedButton& b : page.buttons) {
            buttons.append(QJsonObject{{"button", b.number},
                                       {"area", QJsonArray{b.x0, b.y0, b.x1, b.y1}},
                                       {"colourGroup", b.colourGroup},
                                       {"highlight", coloursJson(b.highlight)},
                                       {"select", coloursJson(b.select)},
                                       {"goesTo", LandingJson(b.press)}});
        }
        menus.append(QJsonObject{{"page", page.page},
                                 {"titleSet", page.titleSet},
                                 {"programChain", page.programChain},
                                 {"reached", page.reached},
                                 {"buttons", buttons}});
    }
    QJsonArray titles;
    for (const PlayedTitle& t : navigation.titles) {
        titles.append(QJsonObject{{"title", t.title},
                                  {"titleSet", t.titleSet},
                                  {"seconds", t.seconds},
                                  {"chapters", t.chapters},
                                  {"audio", streamsJson(t.audio, true)},
                                  {"subtitles", streamsJson(t.subtitles, false)},
                                  {"titleKey", LandingJson(t.titleKey)},
                                  {"menuKey", LandingJson(t.menuKey)},
                                  {"topMenuKey", LandingJson(t.topMenuKey)}});
    }
    QJsonObject json{{"disc", navigation.disc},
                     {"firstPlay", LandingJson(navigation.firstPlay)},
                     {"menus", menus},
                     {"titles", titles}};
    if (!navigation.error.isEmpty())
        json.insert("error", navigation.error);
    return json;
}

// An area with fewer than four entries reads 0 for each missing coordinate, since QJsonArray::at
// gives Undefined out of range. Pages and titles keep the order they had in the JSON.
DiscNavigation NavigationFromJson(const QJsonObject& json)
{
    DiscNavigation navigation;
    navigation.disc = json["disc"].toString();
    // An absent "error" reads as empty, which means the disc could be read.
    navigation.error = json["error"].toString();
    navigation.firstPlay = LandingFromJson(json["firstPlay"].toObject());
    for (const QJsonValue& m : json["menus"].toArray()) {
        const QJsonObject o = m.toObject();
        CheckedPage page;
        page.page = o["page"].toInt();
        page.titleSet = o["titleSet"].toInt();
        page.programChain = o["programChain"].toInt();
        page.reached = o["reached"].toBool();
        for (const QJsonValue& b : o["buttons"].toArray()) {
            const QJsonObject bo = b.toObject();
            const QJsonArray area = bo["area"].toArray();
            CheckedButton button;
            button.number = bo["button"].toInt();
            button.x0 = area.at(0).toInt();
            button.y0 = area.at(1).toInt();
            button.x1 = area.at(2).toInt();
            button.y1 = area.at(3).toInt();
            button.colourGroup = bo["colourGroup"].toInt();
            button.highlight = coloursFromJson(bo["highlight"]);
            button.select = coloursFromJson(bo["select"]);
            button.press = LandingFromJson(bo["goesTo"].toObject());
            page.buttons << button;
        }
        navigation.menus << page;
    }
    for (const QJsonValue& t : json["titles"].toArray()) {
        const QJsonObject o = t.toObject();
        PlayedTitle title;
        title.title = o["title"].toInt();
        title.titleSet = o["titleSet"].toInt();
        title.seconds = o["seconds"].toDouble();
        title.chapters = o["chapters"].toInt();
        title.audio = streamsFromJson(o["audio"]);
        title.subtitles = streamsFromJson(o["subtitles"]);
        title.titleKey = LandingFromJson(o["titleKey"].toObject());
        title.menuKey = LandingFromJson(o["menuKey"].toObject());
        title.topMenuKey = LandingFromJson(o["topMenuKey"].toObject());
        navigation.titles << title;
    }
    return navigation;
}

// NotPlayed returns at once and never lists titles. Example: titles {2} then Menu page 1 button 3
// gives "title 2, then menu page 1 with button 3 lit". Titles {1, 4} then End gives "titles 1, 4,
// then the disc stops".
QString LandingText(const Landing& landing)
{
    QString rest;
    switch (landing.kind) {
    case LandingKind::NotPlayed: return QStringLiteral("not played");
    case LandingKind::Menu:
        rest = QStringLiteral("menu page %1 with button %2 lit").arg(landing.page).arg(landing.button);
        break;
    case LandingKind::Still: rest = QStringLiteral("a still picture for ever"); break;
    case LandingKind::End: rest = QStringLiteral("the disc stops"); break;
    case LandingKind::Loop: rest = QStringLiteral("no rest: %1").arg(landing.detail); break;
    case LandingKind::Error: rest = QStringLiteral("the player fails: %1").arg(landing.detail); break;
    case LandingKind::Aborted: rest = QStringLiteral("the player aborts: %1").arg(landing.detail); break;
    case LandingKind::Hang: rest = QStringLiteral("the player hangs: %1").arg(landing.detail); break;
    }
    if (landing.titles.isEmpty())
        return rest;
    return QStringLiteral("%1 %2, then %3")
        .arg(landing.titles.size() == 1 ? QStringLiteral("title") : QStringLiteral("titles"), titleList(landing.titles),
             rest);
}

// Rounding to tenths happens before splitting, so carries fall into place. Example: 62.46 s gives
// 625 tenths, which prints as "0:01:02.5". Likewise 3599.96 s gives 36000 tenths, which prints as
// "1:00:00.0". Hours are not padded.
QString PlayedLengthText(double seconds)
{
    const qint64 tenths = qRound64(seconds * 10);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(tenths / 36000)
        .arg(tenths / 600 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

// Each stream prints as "en (ac3)", or as a bare language when there is no format, as for
// subtitles.
QString StreamLanguagesText(const QList<StreamLanguage>& streams)
{
    if (streams.isEmpty())
        return QStringLiteral("none");
    QStringList texts;
    for (const StreamLanguage& stream : streams) {
        const QString language = stream.language.isEmpty() ? QStringLiteral("no language") : stream.language;
        texts << (stream.format.isEmpty() ? language : QStringLiteral("%1 (%2)").arg(language, stream.format));
    }
    return texts.join(QStringLiteral(", "));
}
