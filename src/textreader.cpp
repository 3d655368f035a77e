#include "textreader.h"

#include "contentdigest.h"
#include "documentmemory.h"
#include "filemessages.h"
#include "strictdecoder.h"

#include <QStringDecoder>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

using Encoding = QStringConverter::Encoding;

// Beyond the size a file gives, so that its end is seen without a second
// allocation.
constexpr qsizetype readAhead = 4096;
// Files of /proc and /sys, and files that grow while they are read, are
// read on past that in steps this long, so that a stop is seen soon.
constexpr qsizetype growthStep = 8 * 1024 * 1024;
// Stretches shorter than this cost more in threads than they save, where
// the pieces asked for allow longer ones; and each thread gets several, so
// that none waits long for the last.
constexpr qsizetype shortestStretch = 256 * 1024;
constexpr qsizetype stretchesPerThread = 4;
// The stack of each helper thread. By default a thread gets one as large as
// the main thread's (8 MiB here), all of which counts against an
// address-space limit for every core while the read lasts, and leaves that
// much less for the window's thread meanwhile; a helper's frames are small.
constexpr qint64 helperStackBytes = 512 * 1024;

// pread, again where a signal cut it short before anything was read.
ssize_t readAt(int descriptor, char *to, size_t count, qsizetype offset)
{
    for (;;) {
        const ssize_t n = ::pread(descriptor, to, count, off_t(offset));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

qsizetype codeUnitSize(Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return 2;
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return 4;
    default:
        return 1;
    }
}

bool isBigEndian(Encoding encoding)
{
    return encoding == QStringConverter::Utf16BE || encoding == QStringConverter::Utf32BE;
}

// How long the stretches decoded on their own are: no longer than the
// pieces asked for, short enough that every thread has several, and a whole
// number of code units, so that they all start on one.
qsizetype stretchLength(qint64 total, qsizetype pieceBytes, int threads, qsizetype unit)
{
    const qint64 shared = total / (qint64(threads) * stretchesPerThread) + 1;
    qint64 length =
        qMin(qint64(qMax(pieceBytes, qsizetype(1))), qMax(shared, qint64(shortestStretch)));
    length -= length % unit;
    return qsizetype(qMax(length, qint64(unit)));
}

// Just past the first line feed whose code unit starts at or after `from`
// and before `limit`, or -1. A line feed is a whole code unit of value 10,
// aligned on the unit from the file's start.
qsizetype afterLineFeed(const char *data, qsizetype from, qsizetype limit, qsizetype unit,
                        bool bigEndian)
{
    // The byte 10 of a line feed is the last of its unit in big-endian
    // order and the first in little-endian order.
    const qsizetype shift = bigEndian ? unit - 1 : 0;
    for (qsizetype at = from + shift; at < limit;) {
        const void *found = std::memchr(data + at, '\n', size_t(limit - at));
        if (!found)
            return -1;
        const qsizetype byte = static_cast<const char *>(found) - data;
        const qsizetype start = byte - shift;
        if (start % unit == 0 && start + unit <= limit) {
            bool zeros = true;
            for (qsizetype i = 0; i < unit && zeros; ++i)
                zeros = start + i == byte || data[start + i] == '\0';
            if (zeros)
                return start + unit;
        }
        at = byte + 1;
    }
    return -1;
}

// What is carried from one step of a stretch to the next.
struct Scan
{
    qint64 lineFeeds = 0;
    bool afterCarriageReturn = false;
    bool highSurrogate = false; // the last unit, waiting for its low half
    bool foreign = false;
    bool invalid = false;
};

bool isForeign(char16_t c)
{
    // The editor takes U+FDD0 and U+FDD1 for frame boundaries of its own, so
    // they would come back as line breaks when saved.
    return (c & 0xfffe) == 0xfdd0;
}

// One pass over decoded text: counts its line feeds, turns CRLF and lone CR
// into LF in place (when asked), notes the characters the editor cannot keep
// and, where the decoder does not (UTF-16), checks that surrogates come in
// pairs. Returns the new end of the text.
char16_t *scan(char16_t *begin, char16_t *end, Scan *state, bool normalise, bool checkSurrogates)
{
    char16_t *in = begin;
    char16_t *out = begin;
#ifdef __SSE2__
    // Line feeds are counted in eight lanes, added up before a lane could
    // overflow and at the end.
    __m128i lineFeedLanes = _mm_setzero_si128();
    int blocksCounted = 0;
    const auto addUpLineFeeds = [&] {
        const __m128i pairs = _mm_madd_epi16(lineFeedLanes, _mm_set1_epi16(1));
        alignas(16) qint32 sums[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(sums), pairs);
        state->lineFeeds += qint64(sums[0]) + sums[1] + sums[2] + sums[3];
        lineFeedLanes = _mm_setzero_si128();
        blocksCounted = 0;
    };
#endif
    while (in < end) {
#ifdef __SSE2__
        // Eight units at a time while none of them needs a closer look.
        if (end - in >= 8 && !state->afterCarriageReturn && !state->highSurrogate) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
            __m128i special = _mm_cmpeq_epi16(units, _mm_set1_epi16('\r'));
            special = _mm_or_si128(
                special, _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xfffe))),
                                         _mm_set1_epi16(short(0xfdd0))));
            if (checkSurrogates) {
                special = _mm_or_si128(
                    special, _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xf800))),
                                             _mm_set1_epi16(short(0xd800))));
            }
            if (_mm_movemask_epi8(special) == 0) {
                // A line feed's lane is all ones: -1.
                lineFeedLanes =
                    _mm_sub_epi16(lineFeedLanes, _mm_cmpeq_epi16(units, _mm_set1_epi16('\n')));
                if (++blocksCounted == 0x7fff)
                    addUpLineFeeds();
                if (out != in)
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), units);
                in += 8;
                out += 8;
                continue;
            }
        }
#endif
        const char16_t c = *in++;
        if (checkSurrogates) {
            const bool low = QChar::isLowSurrogate(c);
            if (state->highSurrogate != low) {
                state->invalid = true;
                break;
            }
            state->highSurrogate = QChar::isHighSurrogate(c);
        }
        if (c == '\n') {
            const bool partOfCrLf = normalise && state->afterCarriageReturn;
            state->afterCarriageReturn = false;
            if (partOfCrLf)
                continue;
            ++state->lineFeeds;
        } else if (c == '\r' && normalise) {
            state->afterCarriageReturn = true;
            ++state->lineFeeds;
            *out++ = '\n';
            continue;
        } else {
            state->afterCarriageReturn = false;
            state->foreign = state->foreign || isForeign(c);
        }
        *out++ = c;
    }
#ifdef __SSE2__
    addUpLineFeeds();
#endif
    return out;
}

// Whether every unit of UTF-32 is a Unicode scalar value: the toolkit's
// decoder lets values beyond U+10FFFF and surrogates through, some of them
// as text that looks valid.
bool isExactUtf32(const char *data, qsizetype length, bool bigEndian)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    for (qsizetype at = 0; at + 4 <= length; at += 4) {
        const quint32 value = bigEndian
                                  ? quint32(bytes[at]) << 24 | quint32(bytes[at + 1]) << 16 |
                                        quint32(bytes[at + 2]) << 8 | bytes[at + 3]
                                  : quint32(bytes[at + 3]) << 24 | quint32(bytes[at + 2]) << 16 |
                                        quint32(bytes[at + 1]) << 8 | bytes[at];
        if (value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return false;
    }
    return true;
}

// The file's bytes, in memory of their own that is given back page by page
// as it is decoded.
class ByteBuffer
{
public:
    ByteBuffer() = default;
    ~ByteBuffer()
    {
        if (data)
            ::munmap(data, size_t(length));
    }
    ByteBuffer(const ByteBuffer &) = delete;
    ByteBuffer &operator=(const ByteBuffer &) = delete;

    bool allocate(qsizetype bytes)
    {
        void *memory = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return false;
        data = static_cast<char *>(memory);
        length = bytes;
        return true;
    }
    bool grow(qsizetype bytes)
    {
        void *memory = ::mremap(data, size_t(length), size_t(bytes), MREMAP_MAYMOVE);
        if (memory == MAP_FAILED)
            return false;
        data = static_cast<char *>(memory);
        length = bytes;
        return true;
    }
    // Gives back the whole pages within [from, to): nothing reads them again.
    void release(qsizetype from, qsizetype to) const
    {
        static const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
        const qsizetype first = (from + page - 1) / page * page;
        const qsizetype last = to / page * page;
        if (last > first)
            ::madvise(data + first, size_t(last - first), MADV_DONTNEED);
    }

    char *data = nullptr;
    qsizetype length = 0;
};

enum class Failure { None, Invalid, TooLarge, Memory, System };

// One read or decode, shared by the threads that do it. The threads first
// read the file by blocks (or only digest them, for bytes at hand); the
// first thread then settles where the file ends and how it is cut, while the
// others wait; then each decodes stretches until none is left.
class Job
{
public:
    // Reading.
    int descriptor = -1;
    ByteBuffer buffer;
    qint64 maximumBytes = 0;
    // The bytes, and how many of them there are once known.
    const char *data = nullptr;
    qsizetype total = 0;

    qsizetype pieceBytes = 1;
    bool normalise = true;
    const std::atomic_bool *stop = nullptr;
    int threads = 1;

    void run();
    bool stopped() const { return stop && stop->load(std::memory_order_relaxed); }
    QString reason() const;
    void collect(TextReader::Text *text);
    bool foreign() const { return foreignFound.load(); }
    bool failed() const { return failure != Failure::None; }

private:
    struct Helper
    {
        Job *job = nullptr;
        int index = 0;
        pthread_t thread{};
    };
    static void *helperMain(void *helper);
    void work(int index);
    bool halted() const { return failing.load(std::memory_order_relaxed) || stopped(); }
    void fail(Failure kind, int errorNumber = 0);
    void readBlocks();
    bool readBlock(qsizetype block);
    void settle();
    bool readRest();
    void decodeStretches();
    void decodeStretch(qsizetype stretch);
    bool decodeBytes(qsizetype from, qsizetype to, QString *text, Scan *state);

    // Blocks of the digest's size, read (or digested) in parallel.
    qsizetype blockCount = 0;
    std::atomic<qsizetype> nextBlock{0};
    std::atomic<qsizetype> firstShortBlock{-1};
    std::vector<qsizetype> blockFilled;
    std::vector<quint64> blockDigests;

    // The first thread settles the cut while the others wait for it.
    std::mutex meeting;
    std::condition_variable met;
    int arrived = 0;
    bool settled = false;

    // Stretches, decoded in parallel.
    Encoding encoding = QStringConverter::Utf8;
    qsizetype unit = 1;
    qsizetype stretch = 1;
    qsizetype stretchCount = 0;
    std::atomic<qsizetype> nextStretch{0};
    std::vector<QString> texts;
    std::vector<qint64> lineFeeds;
    std::vector<char> present;
    std::atomic_bool foreignFound{false};

    std::atomic_bool failing{false};
    std::mutex failureLock;
    Failure failure = Failure::None;
    int failureErrno = 0;
};

void Job::fail(Failure kind, int errorNumber)
{
    std::lock_guard<std::mutex> lock(failureLock);
    if (failure == Failure::None) {
        failure = kind;
        failureErrno = errorNumber;
    }
    failing = true;
}

QString Job::reason() const
{
    switch (failure) {
    case Failure::None:
        break;
    case Failure::Invalid:
        return StrictDecoder::invalidReason(encoding);
    case Failure::TooLarge:
        return FileMessages::tooLargeForEditor();
    case Failure::Memory:
        return FileMessages::tooLargeForMemory();
    case Failure::System:
        return qt_error_string(failureErrno);
    }
    return QString();
}

void Job::run()
{
    const qsizetype known = descriptor >= 0 ? buffer.length : total;
    blockCount = (known + ContentDigest::blockSize - 1) / ContentDigest::blockSize;
    try {
        blockFilled.assign(size_t(blockCount), 0);
        blockDigests.assign(size_t(blockCount), 0);
    } catch (const std::bad_alloc &) {
        fail(Failure::Memory);
        return;
    }
    // No more threads than there is work for: the blocks to read, or the
    // stretches the file will likely be cut in; and under an address-space
    // limit, no more than a sixteenth of what it leaves holds their stacks.
    const qint64 left = DocumentMemory::addressSpaceLeft();
    if (left >= 0)
        threads = int(qBound(qint64(1), left / 16 / helperStackBytes + 1, qint64(threads)));
    const qsizetype likelyStretches = (known + stretchLength(known, pieceBytes, threads, 1) - 1) /
                                      stretchLength(known, pieceBytes, threads, 1);
    const qsizetype wanted =
        qBound(qsizetype(1), qMax(blockCount, likelyStretches), qsizetype(threads));
    // A thread the system does not give leaves the work to the others.
    std::vector<Helper> helpers;
    try {
        helpers.reserve(size_t(wanted - 1));
    } catch (const std::bad_alloc &) {
    }
    pthread_attr_t attributes;
    const bool sized = ::pthread_attr_init(&attributes) == 0;
    if (sized)
        ::pthread_attr_setstacksize(&attributes, size_t(helperStackBytes));
    for (int index = 1; index < wanted && helpers.size() < helpers.capacity(); ++index) {
        Helper &helper = helpers.emplace_back();
        helper.job = this;
        helper.index = index;
        if (::pthread_create(&helper.thread, sized ? &attributes : nullptr, &Job::helperMain,
                             &helper) != 0) {
            helpers.pop_back();
            break;
        }
    }
    if (sized)
        ::pthread_attr_destroy(&attributes);
    threads = int(helpers.size()) + 1;
    work(0);
    for (Helper &helper : helpers)
        ::pthread_join(helper.thread, nullptr);
}

void *Job::helperMain(void *helper)
{
    const Helper *own = static_cast<const Helper *>(helper);
    own->job->work(own->index);
    return nullptr;
}

void Job::work(int index)
{
    readBlocks();
    if (index == 0) {
        {
            std::unique_lock<std::mutex> lock(meeting);
            met.wait(lock, [this] { return arrived == threads - 1; });
        }
        settle();
        {
            std::lock_guard<std::mutex> lock(meeting);
            settled = true;
        }
        met.notify_all();
    } else {
        std::unique_lock<std::mutex> lock(meeting);
        ++arrived;
        met.notify_all();
        met.wait(lock, [this] { return settled; });
    }
    decodeStretches();
}

void Job::readBlocks()
{
    for (;;) {
        const qsizetype block = nextBlock.fetch_add(1);
        if (block >= blockCount || halted())
            return;
        // Past a block the file ended in there is nothing to read.
        const qsizetype end = firstShortBlock.load();
        if (end >= 0 && block > end)
            return;
        if (descriptor >= 0) {
            if (!readBlock(block))
                return;
        } else {
            const qsizetype from = block * ContentDigest::blockSize;
            const qsizetype length = qMin(ContentDigest::blockSize, total - from);
            blockFilled[size_t(block)] = length;
            blockDigests[size_t(block)] =
                ContentDigest::ofBlock(QByteArrayView(data + from, length));
        }
    }
}

bool Job::readBlock(qsizetype block)
{
    const qsizetype from = block * ContentDigest::blockSize;
    const qsizetype wanted = qMin(ContentDigest::blockSize, buffer.length - from);
    qsizetype filled = 0;
    while (filled < wanted) {
        const ssize_t n =
            readAt(descriptor, buffer.data + from + filled, size_t(wanted - filled), from + filled);
        if (n < 0) {
            fail(Failure::System, errno);
            return false;
        }
        if (n == 0)
            break;
        filled += n;
    }
    blockFilled[size_t(block)] = filled;
    if (filled > 0) {
        blockDigests[size_t(block)] =
            ContentDigest::ofBlock(QByteArrayView(buffer.data + from, filled));
    }
    if (filled < wanted) {
        // The earliest block that came back short is where the file ends.
        qsizetype seen = firstShortBlock.load();
        while ((seen < 0 || block < seen) && !firstShortBlock.compare_exchange_weak(seen, block)) {
        }
    }
    return true;
}

// Reads on past the size the file gave, to its end, when it filled all the
// room it was given. Short steps, so that a stop is seen soon.
bool Job::readRest()
{
    qsizetype done = buffer.length;
    const qsizetype digestedWhole = done / ContentDigest::blockSize;
    for (;;) {
        if (stopped())
            return false;
        if (done == buffer.length) {
            if (done > maximumBytes) {
                fail(Failure::TooLarge);
                return false;
            }
            if (!buffer.grow(qsizetype(qMin(qint64(buffer.length) * 2, maximumBytes + 1)))) {
                fail(Failure::Memory);
                return false;
            }
        }
        const size_t wanted = size_t(qMin(buffer.length - done, growthStep));
        const ssize_t n = readAt(descriptor, buffer.data + done, wanted, done);
        if (n < 0) {
            fail(Failure::System, errno);
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    total = done;
    // The block the first reads ended in has more in it now, and there are
    // blocks after it.
    const qsizetype blocks = (total + ContentDigest::blockSize - 1) / ContentDigest::blockSize;
    blockDigests.resize(size_t(blocks));
    for (qsizetype block = digestedWhole; block < blocks; ++block) {
        const qsizetype from = block * ContentDigest::blockSize;
        blockDigests[size_t(block)] = ContentDigest::ofBlock(
            QByteArrayView(buffer.data + from, qMin(ContentDigest::blockSize, total - from)));
    }
    blockCount = blocks;
    return true;
}

void Job::settle()
{
    if (halted())
        return;
    try {
        if (descriptor >= 0) {
            const qsizetype shortBlock = firstShortBlock.load();
            if (shortBlock >= 0) {
                total = shortBlock * ContentDigest::blockSize + blockFilled[size_t(shortBlock)];
                blockCount = (total + ContentDigest::blockSize - 1) / ContentDigest::blockSize;
            } else if (!readRest()) {
                return;
            }
            if (total > maximumBytes) {
                fail(Failure::TooLarge);
                return;
            }
            data = buffer.data;
        }
        encoding = StrictDecoder::encodingOf(QByteArrayView(data, qMin(total, qsizetype(8))));
        unit = codeUnitSize(encoding);
        stretch = stretchLength(total, pieceBytes, threads, unit);
        stretchCount = qMax(qsizetype(1), (total + stretch - 1) / stretch);
        texts.resize(size_t(stretchCount));
        lineFeeds.assign(size_t(stretchCount), 0);
        present.assign(size_t(stretchCount), 0);
    } catch (const std::bad_alloc &) {
        fail(Failure::Memory);
    }
}

void Job::decodeStretches()
{
    for (;;) {
        const qsizetype next = nextStretch.fetch_add(1);
        if (next >= stretchCount || halted())
            return;
        // The last stretch goes first: a file cut short or damaged at its
        // end, the most common fault, is then refused while the others have
        // hardly begun.
        const qsizetype index = next == 0 ? stretchCount - 1 : next - 1;
        try {
            decodeStretch(index);
        } catch (const std::bad_alloc &) {
            fail(Failure::Memory);
            return;
        }
    }
}

// Stretch k holds the text from just past the first line feed at or after
// k * stretch (the file's start for the first) to just past the first line
// feed at or after (k + 1) * stretch: found alike by the threads on either
// side, with no word between them. A stretch with no line feed of its own
// is part of the one before it. Its bytes up to (k + 1) * stretch are read
// by no other thread, and are given back once decoded.
void Job::decodeStretch(qsizetype k)
{
    const bool bigEndian = isBigEndian(encoding);
    const qsizetype nominalEnd = qMin(total, (k + 1) * stretch);
    const qsizetype from =
        k == 0 ? 0 : afterLineFeed(data, k * stretch, nominalEnd, unit, bigEndian);
    if (from < 0 || (k > 0 && from >= total))
        return;
    qsizetype to = total;
    if (nominalEnd < total) {
        const qsizetype found = afterLineFeed(data, nominalEnd, total, unit, bigEndian);
        if (found >= 0)
            to = found;
    }
    QString text;
    Scan state;
    if (!decodeBytes(from, to, &text, &state))
        return;
    if (state.foreign)
        foreignFound = true;
    lineFeeds[size_t(k)] = state.lineFeeds;
    texts[size_t(k)] = std::move(text);
    present[size_t(k)] = 1;
    if (descriptor >= 0)
        buffer.release(from, nominalEnd);
}

bool Job::decodeBytes(qsizetype from, qsizetype to, QString *text, Scan *state)
{
    // Only the file's end can cut a code unit.
    if ((to - from) % unit != 0) {
        fail(Failure::Invalid);
        return false;
    }
    const bool utf32 = unit == 4;
    const bool bigEndian = isBigEndian(encoding);
    qsizetype room = QStringDecoder(encoding).requiredSpace(to - from);
    QString decoded(room, Qt::Uninitialized);
    char16_t *start = reinterpret_cast<char16_t *>(decoded.data());
    char16_t *end = start;
    for (qsizetype at = from; at < to;) {
        if (halted())
            return false;
        qsizetype next = qMin(to, at + TextReader::stepBytes);
        if (next < to) {
            if (unit == 1) {
                // A step starts on a character's first byte: a valid text
                // decodes in steps as it does whole, and an invalid one
                // fails in one of them at least.
                for (int back = 0; back < 3 && next > at + 1 && (uchar(data[next]) & 0xc0) == 0x80;
                     ++back)
                    --next;
            } else {
                next -= next % unit;
            }
        }
        const QByteArrayView bytes(data + at, next - at);
        if (utf32 && !isExactUtf32(bytes.data(), bytes.size(), bigEndian)) {
            fail(Failure::Invalid);
            return false;
        }
        // Only the file's first step may start with its byte-order mark,
        // which is dropped; a U+FEFF anywhere else is text.
        QStringDecoder decoder(encoding, at == 0 ? QStringConverter::Flag::Stateless
                                                 : QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
        if ((end - start) + decoder.requiredSpace(bytes.size()) > room) {
            const qsizetype used = end - start;
            room = used + decoder.requiredSpace(bytes.size());
            decoded.resize(room);
            start = reinterpret_cast<char16_t *>(decoded.data());
            end = start + used;
        }
        char16_t *decodedEnd = reinterpret_cast<char16_t *>(
            decoder.appendToBuffer(reinterpret_cast<QChar *>(end), bytes));
        if (decoder.hasError()) {
            fail(Failure::Invalid);
            return false;
        }
        end = scan(end, decodedEnd, state, normalise, unit == 2);
        if (state->invalid) {
            fail(Failure::Invalid);
            return false;
        }
        at = next;
    }
    if (state->highSurrogate) {
        fail(Failure::Invalid);
        return false;
    }
    const qsizetype length = end - start;
    decoded.resize(length);
    // Text of several bytes a character leaves much of its room unused.
    if (room - length > length / 8 + 64)
        decoded.squeeze();
    *text = std::move(decoded);
    return true;
}

void Job::collect(TextReader::Text *text)
{
    TextReader::Text result;
    for (qsizetype k = 0; k < stretchCount; ++k) {
        if (!present[size_t(k)])
            continue;
        result.characters += texts[size_t(k)].size();
        result.lines += lineFeeds[size_t(k)];
        result.pieces.append(std::move(texts[size_t(k)]));
    }
    result.bytes = total;
    result.digest = ContentDigest::combine(blockDigests.data(), blockCount);
    *text = std::move(result);
}

int threadsFor(int threads)
{
    return threads > 0 ? threads : qMax(1, QThread::idealThreadCount());
}

bool finish(Job &job, TextReader::Text *text, QString *error)
{
    if (job.failed()) {
        *error = job.reason();
        return false;
    }
    if (job.stopped()) {
        error->clear();
        return false;
    }
    // A fault in the decoding anywhere is the reason, even where a character
    // the editor cannot keep comes before it.
    if (job.foreign()) {
        *error = FileMessages::foreignCharacters();
        return false;
    }
    try {
        job.collect(text);
    } catch (const std::bad_alloc &) {
        *error = FileMessages::tooLargeForMemory();
        return false;
    }
    return true;
}

} // namespace

bool TextReader::read(int descriptor, qint64 sizeHint, qint64 maximumBytes, qsizetype pieceBytes,
                      Text *text, QString *error, const std::atomic_bool *stop, int threads)
{
    if (sizeHint > maximumBytes) {
        *error = FileMessages::tooLargeForEditor();
        return false;
    }
    Job job;
    job.descriptor = descriptor;
    job.maximumBytes = maximumBytes;
    job.pieceBytes = pieceBytes;
    job.stop = stop;
    job.threads = threadsFor(threads);
    // Room for one byte more than the file may have, to see that it has.
    const qint64 room = qMax(sizeHint, qint64(0)) + readAhead;
    if (!job.buffer.allocate(qsizetype(room > maximumBytes ? maximumBytes + 1 : room))) {
        *error = FileMessages::tooLargeForMemory();
        return false;
    }
    job.run();
    return finish(job, text, error);
}

bool TextReader::decode(QByteArrayView bytes, qsizetype pieceBytes, Text *text, QString *error,
                        const std::atomic_bool *stop, int threads, LineEnds lineEnds)
{
    Job job;
    job.data = bytes.data();
    job.total = bytes.size();
    job.pieceBytes = pieceBytes;
    job.normalise = lineEnds == LineEnds::Normalised;
    job.stop = stop;
    job.threads = threadsFor(threads);
    job.run();
    return finish(job, text, error);
}
