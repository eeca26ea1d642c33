// The fixed block of shared styles every document carries.

#include "kml/Kml.h"

#include "kml/KmlText.h"

namespace {
// The stock icons of the globe viewer's maker.
const QString ImageHost = QStringLiteral("earth.google.com");
const QString MapIconHost = QStringLiteral("maps.google.com");

// Host and path are joined with nothing between them, so the path must start with "/". The fixed
// indents of 15 and 20 suit a caller that has an element open at 10, as the IconStyle blocks here
// do.
void icon(KmlOut &o, const QString &host, const char *path)
{
    o.line(15, "<Icon>");
    o.line(20, "<href>http://", host, path, "</href>");
    o.line(15, "</Icon>");
}

void trackIcon(KmlOut &o)
{
    icon(o, ImageHost, "/images/kml-icons/track-directional/track-0.png");
}

// The two style names are passed without "#", which is added here to make them references within
// the same document. Each must match the id of a Style in the block, or the map points at nothing.
void styleMap(KmlOut &o, const char *id, const char *normal, const char *highlight)
{
    o.line(5, "<StyleMap id=\"", id, "\">");
    o.line(10, "<Pair>");
    o.line(15, "<key>normal</key>");
    o.line(15, "<styleUrl>#", normal, "</styleUrl>");
    o.line(10, "</Pair>");
    o.line(10, "<Pair>");
    o.line(15, "<key>highlight</key>");
    o.line(15, "<styleUrl>#", highlight, "</styleUrl>");
    o.line(10, "</Pair>");
    o.line(5, "</StyleMap>");
}

// The type is written as given, so it must be a listItemType value that KML defines, such as
// "radioFolder", which lets one child be shown at a time.
void listStyle(KmlOut &o, const char *id, const char *type)
{
    o.line(5, "<Style id=\"", id, "\">");
    o.line(10, "<ListStyle>");
    o.line(15, "<listItemType>", type, "</listItemType>");
    o.line(10, "</ListStyle>");
    o.line(5, "</Style>");
}

// KML colours run alpha, blue, green, red: "ff0020ff" is opaque, blue 00, green 20, red ff, hence
// a red point. The scale sizes the icon alone; the label keeps its own.
void pointStyle(KmlOut &o, const char *id, const char *colour, const char *scale)
{
    o.line(5, "<Style id=\"", id, "\">");
    o.line(10, "<BalloonStyle>");
    // The viewer puts the placemark's own description in place of this entity, so the balloon
    // shows that text alone.
    o.line(15, "<text>$[description]</text>");
    o.line(10, "</BalloonStyle>");
    o.line(10, "<IconStyle>");
    icon(o, MapIconHost, "/mapfiles/kml/pal4/icon25.png");
    o.line(15, "<color>", colour, "</color>");
    o.line(15, "<scale>", scale, "</scale>");
    o.line(10, "</IconStyle>");
    o.line(10, "<LabelStyle>");
    o.line(15, "<color>ffffffff</color>");
    o.line(15, "<scale>0.774596669241</scale>");
    o.line(10, "</LabelStyle>");
    o.line(5, "</Style>");
}

void lineStyle(KmlOut &o, const char *id, const char *colour)
{
    o.line(5, "<Style id=\"", id, "\">");
    o.line(10, "<LineStyle>");
    o.line(15, "<color>", colour, "</color>");
    o.line(15, "<width>4</width>");
    // The gx prefix has to be declared on an enclosing element of the document; this block does
    // not declare it.
    o.line(15, "<gx:labelVisibility>1</gx:labelVisibility>");
    o.line(10, "</LineStyle>");
    o.line(5, "</Style>");
}

void pushpin(KmlOut &o, const char *id, const char *path)
{
    o.line(5, "<Style id=\"", id, "\">");
    o.line(10, "<IconStyle>");
    icon(o, MapIconHost, path);
    o.line(15, "<scale>1.2</scale>");
    o.line(10, "</IconStyle>");
    o.line(5, "</Style>");
}

void trackStyle(KmlOut &o, const char *id, const char *width)
{
    o.line(5, "<Style id=\"", id, "\">");
    o.line(10, "<IconStyle>");
    // Scale 0 hides the icon, leaving the line as the visible part.
    o.line(15, "<scale>0</scale>");
    trackIcon(o);
    o.line(10, "</IconStyle>");
    o.line(10, "<ListStyle>");
    o.line(10, "</ListStyle>");
    o.line(10, "<LineStyle>");
    o.line(15, "<color>990000ff</color>");
    o.line(15, "<width>", width, "</width>");
    o.line(10, "</LineStyle>");
    o.line(5, "</Style>");
}

QString styleBlock()
{
    // The size is only a reservation in bytes; a longer block still grows past it.
    KmlOut o(8192);
    o.line(5, "<Style id=\"multiTrack_h\">");
    o.line(10, "<IconStyle>");
    o.line(15, "<scale>1.2</scale>");
    trackIcon(o);
    o.line(10, "</IconStyle>");
    o.line(10, "<LineStyle>");
    o.line(15, "<color>99ffac59</color>");
    o.line(15, "<width>8</width>");
    o.line(10, "</LineStyle>");
    o.line(5, "</Style>");
    styleMap(o, "multiTrack", "multiTrack_n", "multiTrack_h");
    o.line(5, "<Style id=\"multiTrack_n\">");
    o.line(10, "<IconStyle>");
    trackIcon(o);
    o.line(10, "</IconStyle>");
    o.line(10, "<LineStyle>");
    o.line(15, "<color>99ffac59</color>");
    o.line(15, "<width>6</width>");
    o.line(10, "</LineStyle>");
    o.line(5, "</Style>");
    listStyle(o, "Liste_Radio", "radioFolder");
    listStyle(o, "Liste_Coche", "checkHideChildren");
    pointStyle(o, "Point_Rouge", "ff0020ff", "1");
    pointStyle(o, "Point_Bleu", "ffff2000", "0.774596669241");
    lineStyle(o, "Line_Trans", "F000FF00");
    pushpin(o, "Pushpin_G", "/mapfiles/kml/pushpin/grn-pushpin_maps.png");
    pushpin(o, "Pushpin_P", "/mapfiles/kml/pushpin/pink-pushpin_maps.png");
    lineStyle(o, "Line_Gain", "F09900FF");
    trackStyle(o, "sn_track-0", "4");
    trackStyle(o, "sh_track-0", "5");
    // The two styles differ only in line width, 4 against 5, so highlighting thickens the track.
    styleMap(o, "msn_track-0", "sn_track-0", "sh_track-0");
    return o.text();
}
} // namespace

QString Kml::kml_B_Style()
{
    // Built on the first call and kept for later ones, by whichever run asks; styleBlock() must
    // therefore not depend on a run's settings.
    static const QString block = styleBlock();
    return block;
}
