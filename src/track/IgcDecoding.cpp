#include "track/NumberText.h"
#include "track/TraceIGC.h"
#include "common/Outils_Geo.h"
#include "common/VectorState.h"

#include <QStringView>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

// IGC text to track: text checks, the line loop with the header records, the fix records
// and the end of decoding.

namespace {
// The fixes a header-only decoding reads: enough for the point check to judge the first few.
constexpr int HeaderFixes = 16;

struct DecodeState
{
    int fixCount = 0;
    bool dateKnown = false;
    bool pendingEvent = false;
    bool full = true;
    bool anyAltitude = false; // some retained fix has a GNSS altitude
    bool previousPlain = false; // the last retained fix's position was digits only
    // Retained "A" fixes flagged for nothing but their altitude 0.
    std::vector<std::size_t> noAltitude;
};

QChar upper(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return QChar(u >= u'a' && u <= u'z' ? char16_t(u - 0x20) : u);
    return c.toUpper();
}

bool startsWithLetter(QStringView line, char letter)
{
    return !line.isEmpty() && upper(line.front()) == QLatin1Char(letter);
}

// The text between the first and the second colon, or to the end; nothing without a colon.
// A trailing carriage return (text with CR LF ends) is no part of the value.
std::optional<QString> fieldValue(QStringView line)
{
    const qsizetype first = line.indexOf(QLatin1Char(':'));
    if (first < 0)
        return std::nullopt;
    QStringView rest = line.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(':'));
    if (second >= 0)
        rest = rest.left(second);
    while (rest.endsWith(QLatin1Char('\r')))
        rest.chop(1);
    return rest.toString();
}

// Keeps every printable character of a pilot's name; control characters go.
QString filterPilot(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c.category() != QChar::Other_Control)
            out.append(c);
    }
    return out;
}

QStringView column(QStringView line, int from, int count)
{
    return line.mid(from - 1, count);
}

int intField(QStringView line, int from, int count)
{
    return toInt32Trunc(leadingNumber(column(line, from, count)));
}

// The value of a column of digits only, as intField reads it, or -1 when some character is not
// a digit (a sign, a blank, garbage): intField must then read it.
int digitColumn(QStringView line, int from, int count)
{
    const char16_t *c = line.utf16() + (from - 1);
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned d = unsigned(c[i]) - u'0';
        if (d > 9)
            return -1;
        value = value * 10 + int(d);
    }
    return value;
}

// Whether the columns from .. from + count - 1 of the line are all digits: one test for the
// fixed columns of a record, which nearly always are.
bool digitsOnly(QStringView line, int from, int count)
{
    const char16_t *c = line.utf16() + (from - 1);
    unsigned other = 0;
    for (int i = 0; i < count; ++i)
        other |= unsigned(unsigned(c[i]) - u'0' > 9);
    return other == 0;
}

// The value of a column that digitsOnly passed.
int digitValue(QStringView line, int from, int count)
{
    const char16_t *c = line.utf16() + (from - 1);
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + int(c[i] - u'0');
    return value;
}

// intField of a column within the line, read directly when it holds digits only.
int fixedField(QStringView line, int from, int count)
{
    const int v = digitColumn(line, from, count);
    return v >= 0 ? v : intField(line, from, count);
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Reads the date record "HFDTEddmmyy" or "HFDTEDATE:ddmmyy,nn": the first run of digits,
// when it is exactly six long and a real date.
std::optional<CivilTime> headerDate(QStringView line, int currentYear)
{
    qsizetype i = 0;
    while (i < line.size() && !isAsciiDigit(line[i]))
        ++i;
    qsizetype j = i;
    while (j < line.size() && isAsciiDigit(line[j]))
        ++j;
    if (i >= line.size() || j - i != 6)
        return std::nullopt;
    const QStringView digits = line.mid(i, 6);
    const int day = digits.mid(0, 2).toInt();
    const int month = digits.mid(2, 2).toInt();
    const int year = fullYear(digits.mid(4, 2).toInt(), currentYear);
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return CivilTime::fromFields(year, month, day);
}

std::vector<QStringView> splitLines(QStringView text)
{
    std::vector<QStringView> lines;
    const QChar sep = text.contains(QLatin1Char('\n')) ? QLatin1Char('\n') : QLatin1Char('\r');
    // Fix records are 35 characters and more: room for them without a pass to count the lines.
    lines.reserve(static_cast<std::size_t>(text.size() / 35) + 16);
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf(sep, start);
        if (end < 0) {
            lines.push_back(text.mid(start));
            break;
        }
        lines.push_back(text.mid(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool looksLikeIgc(const std::vector<QStringView> &lines)
{
    const std::size_t n = lines.size();
    if (n < 5)
        return false;
    for (std::size_t back = 1; back <= 3; ++back) {
        if (startsWithLetter(lines[n - back], 'G'))
            return true;
    }
    for (QStringView line : lines) {
        if (startsWithLetter(line, 'B') && line.size() > 23)
            return true;
    }
    return false;
}

// The fixes of a decoding are carved one after the other from blocks of memory instead of
// taking a heap allocation each (a tenth of the decoding's time went to them, and as much
// again to freeing them). Each point keeps its block: a block goes with the last of its points,
// whichever thread lets go of it, and a point kept on its own holds one block only.
class PointBlock
{
public:
    static constexpr std::size_t Capacity = 48 * 1024;

    // Room for one more point of the size carved so far.
    bool hasRoom() const { return used + last <= Capacity; }
    void *carve(std::size_t size)
    {
        size = (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
        if (used + size > Capacity)
            throw std::bad_alloc();
        void *p = bytes + used;
        used += size;
        last = size;
        users.fetch_add(1, std::memory_order_relaxed);
        return p;
    }
    void release()
    {
        if (users.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    std::atomic<int> users{1}; // the points carved, and the reader while it carves
    std::size_t used = 0;
    std::size_t last = 0;
    alignas(std::max_align_t) unsigned char bytes[Capacity];
};

template<class T>
struct BlockAllocator
{
    using value_type = T;
    PointBlock *block;
    explicit BlockAllocator(PointBlock *b) : block(b) {}
    template<class U>
    BlockAllocator(const BlockAllocator<U> &other) : block(other.block)
    {
    }
    T *allocate(std::size_t n) { return static_cast<T *>(block->carve(n * sizeof(T))); }
    void deallocate(T *, std::size_t) { block->release(); }
    template<class U>
    bool operator==(const BlockAllocator<U> &other) const
    {
        return block == other.block;
    }
};

class PointCarver
{
public:
    PointCarver() = default;
    PointCarver(const PointCarver &) = delete;
    PointCarver &operator=(const PointCarver &) = delete;
    ~PointCarver()
    {
        if (block)
            block->release();
    }
    std::shared_ptr<PointIGC> make()
    {
        if (!block || !block->hasRoom()) {
            if (block)
                block->release();
            block = nullptr;
            block = new PointBlock;
        }
        return std::allocate_shared<PointIGC>(BlockAllocator<PointIGC>(block));
    }

private:
    PointBlock *block = nullptr;
};

class IgcReader
{
public:
    IgcReader(TraceIGC &t, DecodeState &s) : t(t), s(s) {}

    // One B record; false ends the line loop (header-only mode, first fix).
    bool fix(QStringView line);
    void header(QStringView line);

private:
    TraceIGC &t;
    DecodeState &s;
    PointCarver points;
};

void IgcReader::header(QStringView line)
{
    const QStringView code = line.left(5);
    const auto is = [&](const char *c) { return code.compare(QLatin1String(c), Qt::CaseInsensitive) == 0; };
    if (is("HFDTE")) {
        // The century is the calendar's, not the program's clock (which tests set to a fixed day).
        if (const auto date = headerDate(line, QDate::currentDate().year())) {
            t.Date_Vol = *date;
            t.sDate_Vol = t.context().shortDate(date->date());
            t.Date_Vol_SQL = date->sqlDate() + QLatin1Char(' ');
            s.dateKnown = true;
        }
    } else if (is("HFPLT") || is("HPPLT") || is("HOPLT")) {
        if (auto v = fieldValue(line))
            t.sPilote = *v;
        t.sPilote = filterPilot(t.sPilote);
    } else if (is("HFGTY") || is("HPGTY") || is("HOGTY")) {
        if (auto v = fieldValue(line))
            t.sVoile = *v;
    } else if (is("HFRFW")) {
        if (auto v = fieldValue(line))
            t.Firmware = *v;
    } else if (is("HPSIT")) {
        if (auto v = fieldValue(line))
            t.sSite = *v;
    }
}

bool IgcReader::fix(QStringView line)
{
    if (line.size() <= 34)
        return true;
    const QChar validity = upper(line[24]);
    int baro = 0;
    int gps = 0;
    if (validity == QLatin1Char('A') || validity == QLatin1Char('V')) {
        if (digitsOnly(line, 26, 10)) {
            baro = digitValue(line, 26, 5);
            gps = validity == QLatin1Char('A') ? digitValue(line, 31, 5) : 0;
        } else {
            baro = fixedField(line, 26, 5);
            gps = validity == QLatin1Char('A') ? fixedField(line, 31, 5) : 0;
        }
    }
    std::shared_ptr<PointIGC> p = points.make();
    p->AltiBaro = baro;
    p->AltiGPS = gps;
    // 00000 is a recorder without altitude; a value below zero is a measured one (below sea
    // level, or a GPX track written back as IGC).
    if (p->AltiGPS == 0)
        p->Comment = QStringLiteral("ZERO");
    else if (p->AltiBaro >= 1 && p->AltiGPS >= 1 && std::abs(static_cast<long long>(p->AltiGPS) - p->AltiBaro) > 500)
        p->Comment = QStringLiteral("BAD");
    else if (p->AltiGPS > 9000)
        p->Comment = QStringLiteral("BAD");
    if (line.size() > 37) {
        const int tas = digitColumn(line, 36, 3);
        // Two digits before the line's CR read as leadingNumber reads them.
        if (tas >= 0)
            p->TAS = tas;
        else if (line.size() == 38 && line[37] == QLatin1Char('\r') && digitsOnly(line, 36, 2))
            p->TAS = digitValue(line, 36, 2);
        else
            p->TAS = leadingNumber(column(line, 36, 3));
    }

    const QStringView latLetter = column(line, 15, 1);
    const QStringView lonLetter = column(line, 24, 1);
    int hh;
    int mm;
    int ss;
    // A position of digits only is read once for both of its forms; the decimal degrees and the
    // thousandths of a minute then hold the same value, so the point's cosine of latitude
    // serves the distance to the previous fix.
    bool plain;
    int latDeg;
    int lonDeg;
    int latMin;
    int latThousandths;
    int lonMin;
    int lonThousandths;
    if (digitsOnly(line, 2, 13) && digitsOnly(line, 16, 8)) {
        // The usual record: time and position of digits only, each column read once.
        hh = digitValue(line, 2, 2);
        mm = digitValue(line, 4, 2);
        ss = digitValue(line, 6, 2);
        latDeg = digitValue(line, 8, 2);
        latMin = digitValue(line, 10, 2);
        latThousandths = digitValue(line, 12, 3);
        lonDeg = digitValue(line, 16, 3);
        lonMin = digitValue(line, 19, 2);
        lonThousandths = digitValue(line, 21, 3);
        plain = true;
    } else {
        hh = fixedField(line, 2, 2);
        mm = fixedField(line, 4, 2);
        ss = fixedField(line, 6, 2);
        latDeg = fixedField(line, 8, 2);
        lonDeg = fixedField(line, 16, 3);
        latMin = digitColumn(line, 10, 2);
        latThousandths = digitColumn(line, 12, 3);
        lonMin = digitColumn(line, 19, 2);
        lonThousandths = digitColumn(line, 21, 3);
        plain = digitColumn(line, 8, 2) >= 0 && digitColumn(line, 16, 3) >= 0 && latMin >= 0 && latThousandths >= 0
            && lonMin >= 0 && lonThousandths >= 0;
    }
    if (plain) {
        p->SetLatitudeDMS(latDeg, latMin, latThousandths / 1000.0 * 60, latLetter);
        p->SetLatitudeSec(latDeg, latMin * 1000 + latThousandths, latLetter);
        p->SetLongitudeDMS(lonDeg, lonMin, lonThousandths / 1000.0 * 60, lonLetter);
        p->SetLongitudeSec(lonDeg, lonMin * 1000 + lonThousandths, lonLetter);
    } else {
        p->SetLatitudeDMS(latDeg, intField(line, 10, 2), intField(line, 12, 3) / 1000.0 * 60, latLetter);
        p->SetLatitudeSec(latDeg, intField(line, 10, 5), latLetter);
        p->SetLongitudeDMS(lonDeg, intField(line, 19, 2), intField(line, 21, 3) / 1000.0 * 60, lonLetter);
        p->SetLongitudeSec(lonDeg, intField(line, 19, 5), lonLetter);
    }
    p->Periode = hh * 3600 + mm * 60 + ss;

    const auto stamp = [&] { p->dHeure = t.Date_Vol->withTime(hh, mm, ss); };
    if (s.dateKnown)
        stamp();

    if (t.Tb_Tot_Points.empty()) {
        if (!s.dateKnown) {
            const CivilTime defaultDate = CivilTime::fromFields(2000, 1, 1);
            t.Date_Vol = defaultDate;
            t.sDate_Vol = t.context().shortDate(defaultDate.date());
            t.Date_Vol_SQL = QStringLiteral("2000-01-01 ");
            s.dateKnown = true;
            stamp();
        }
    } else {
        const PointIGC &prev = *t.Tb_Tot_Points.back();
        const PointIGC &first = *t.Tb_Tot_Points.front();
        if (*p->dHeure < *prev.dHeure && *p->dHeure < *first.dHeure) {
            // Passed midnight UTC: this fix and every later one belong to the next day.
            t.Date_Vol = t.Date_Vol->addSecs(86400);
            p->dHeure = p->dHeure->addSecs(86400);
        }
        p->DistPtPcdt = plain && s.previousPlain
            ? Geo_DistanceNear(p->Latitude, p->Longitude, p->Cos_Lat_Rad, prev.Latitude, prev.Longitude, prev.Cos_Lat_Rad)
            : Geo_Distance(p->Latitude, p->Longitude, prev.Latitude, prev.Longitude);
        p->PeriodePtPcdt = toInt32Clamp(prev.dHeure->secsTo(*p->dHeure));
        if (p->PeriodePtPcdt < 1) {
            return true; // a repeated time: the fix is dropped and the event mark waits
        }
        p->Vitesse = p->DistPtPcdt / p->PeriodePtPcdt * 3.6;
        if (s.pendingEvent) {
            p->Comment = QStringLiteral("PEV");
            s.pendingEvent = false;
        }
    }
    if (p->AltiGPS != 0)
        s.anyAltitude = true;
    else if (validity == QLatin1Char('A') && p->Comment == QLatin1String("ZERO"))
        s.noAltitude.push_back(t.Tb_Tot_Points.size());
    if (!p->Comment.isEmpty())
        ++t.NbPointsAberr;
    t.Tb_Tot_Points.push_back(std::move(p));
    s.previousPlain = plain;
    ++s.fixCount;
    return s.full || s.fixCount < HeaderFixes;
}

// Header only: the take-off is the first fix that the point check keeps, as in a full
// decoding, so that a listed file and its stored flight agree; in local time, dated by its
// own local day. A prefix too short to judge keeps its first fix.
void finishHeader(TraceIGC &t)
{
    if (t.Tb_Tot_Points.empty())
        return;
    t.UTC_Calc(*t.Tb_Tot_Points.front());
    t.UTC_Decalage();
    t.Verif_Tb_Tot_Points(false, false);
    const std::shared_ptr<PointIGC> p = t.Tb_Good_Points.empty() ? t.Tb_Tot_Points.front() : t.Tb_Good_Points.front();
    t.DT_Deco = p->dHeure;
    t.Date_Vol = p->dHeure;
    t.sDate_Vol = t.context().shortDate(p->dHeure->date());
    t.Date_Vol_SQL = p->dHeure->sqlDateTime();
    t.LatDeco = p->Latitude;
    t.LongDeco = p->Longitude;
    t.Alt_Deco_Baro = p->AltiBaro;
    t.Alt_Deco_GPS = p->AltiGPS;
    t.Decodage_En_Tete = true;
    t.Tb_Good_Points.clear();
    t.Tb_Tot_Points.clear();
}
} // namespace

void TraceIGC::Decode_IGC(bool full)
{
    Tb_Tot_Points.clear();
    Calcul_CFD = false;
    Calcul_Maxxc = false;
    NbPointsAberr = 0;
    Decodage = false;
    Decodage_En_Tete = false;
    DecodeState state;
    state.full = full;
    // Whatever ran before in this thread (a zone look-up, a logbook query) may have left the
    // upper vector state in use, which slows every SSE instruction of the loop below.
    clearUpperVectorState();

    const qsizetype dc3 = ficIGC.indexOf(QChar(19));
    if (dc3 >= 0)
        ficIGC.remove(0, dc3 + 1);
    const qsizetype dc1 = ficIGC.indexOf(QChar(17));
    if (dc1 >= 0)
        ficIGC.truncate(dc1);

    const std::vector<QStringView> lines = splitLines(ficIGC);
    sSite.clear();
    sVoile.clear();
    sPilote.clear();
    if (!looksLikeIgc(lines))
        return;

    // About one fix per 35 characters.
    Tb_Tot_Points.reserve(full ? static_cast<std::size_t>(ficIGC.size() / 36) : 0);
    IgcReader reader(*this, state);
    for (QStringView line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QChar letter = upper(line.front());
        if (letter == QLatin1Char('A') && line.size() > 3)
            Signature = line.mid(1, 3).toString();
        if (letter == QLatin1Char('B')) {
            if (!reader.fix(line))
                break;
            continue;
        }
        if (letter == QLatin1Char('E') && line.contains(QLatin1String("PEV"), Qt::CaseInsensitive))
            state.pendingEvent = true;
        // A header-only decoding reads the fixes after the first for the take-off alone.
        if (line.size() > 10 && (full || Tb_Tot_Points.empty()))
            reader.header(line);
    }

    // A track without a single GNSS altitude (a GPX track without elevations, a logger that
    // writes none) is still a flight with positions: its valid fixes keep them.
    if (!state.anyAltitude) {
        for (std::size_t i : state.noAltitude) {
            Tb_Tot_Points[i]->Comment.clear();
            --NbPointsAberr;
        }
    }

    if (!full) {
        finishHeader(*this);
        return;
    }

    // End of decoding.
    if (state.fixCount <= 5 || !state.dateKnown)
        return;
    UTC_Calc(*Tb_Tot_Points.front());
    UTC_Decalage();
    Verif_Tb_Tot_Points(false, false);
    if (Tb_Good_Points.size() < 3)
        return;
    const PointIGC &landing = *Tb_Good_Points.back();
    DT_Attero = landing.dHeure;
    Alt_Attero_Baro = landing.AltiBaro;
    Alt_Attero_GPS = landing.AltiGPS;
    Duree_Vol = DT_Deco && DT_Attero ? toInt32Clamp(DT_Deco->secsTo(*DT_Attero)) : 0;
    // Cut to the whole minute, as every total of flight time is.
    const int hours = Duree_Vol / 3600;
    const int minutes = (Duree_Vol - hours * 3600) / 60;
    sDuree_Vol = QString::number(hours) + QLatin1Char('h') + QString::number(minutes) + QStringLiteral("mn");
    NbPoints = state.fixCount;
    Moyenne_Vitesse();
    Calc_Thermiques();
    Decodage = true;
    Decodage_En_Tete = true;
}
