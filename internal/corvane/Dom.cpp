#include "corvane/Dom.hpp"

#include "corvane/NumberText.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "corvane/Blocks.hpp"
#include "corvane/DocumentDepth.hpp"
#include "corvane/FromChars.hpp"
#include "corvane/KeepLastKey.hpp"
#include "corvane/KeepMapped.hpp"
#include "corvane/TextFault.hpp"
#include "corvane/VectorScans.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <pthread.h>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define CORVANE_MAP_LARGE_BUFFERS 1
#else
#define CORVANE_MAP_LARGE_BUFFERS 0
#endif

namespace corvane::json {

namespace {

bool isDigitByte(char c) { return c >= '0' && c <= '9'; }

#if defined(__SSE2__)
inline __m128i load16(const char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); }

// For each of the 16 bytes at q, whether it is a '-' followed by a '0' (reads q[16] too).
inline __m128i dashThenZero(const char* q) {
    return _mm_and_si128(_mm_cmpeq_epi8(load16(q), _mm_set1_epi8('-')), _mm_cmpeq_epi8(load16(q + 1), _mm_set1_epi8('0')));
}

// The 64 bytes at q, loaded once for every look at them (and for a copy, whose stores would
// otherwise make the compiler load them again).
struct Step {
    explicit Step(const char* q) : bytes{load16(q), load16(q + 16), load16(q + 32), load16(q + 48)} {}
    void storeTo(char* to) const {
        for (int k = 0; k < 4; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * k), bytes[k]);
    }
    __m128i bytes[4];
};

// Whether any of the step's bytes is a '-'.
inline bool holdsDash(const Step& s) {
    const __m128i dash = _mm_set1_epi8('-');
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(s.bytes[0], dash), _mm_cmpeq_epi8(s.bytes[1], dash)),
                                     _mm_or_si128(_mm_cmpeq_epi8(s.bytes[2], dash), _mm_cmpeq_epi8(s.bytes[3], dash)));
    return _mm_movemask_epi8(any) != 0;
}

// Bit j says whether byte j of the step is a digit, '.' or '/': adding 0x52 takes those bytes
// (0x2e to 0x39) to the 12 least bytes as signed ones, and no other byte there.
inline std::uint64_t digitLike(const Step& s) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i shifted = _mm_add_epi8(s.bytes[k], _mm_set1_epi8(0x52));
        bits |= std::uint64_t(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(shifted, _mm_set1_epi8(-128 + 12))))) << (16 * k);
    }
    return bits;
}
#endif

// Whether "-0" stands at byte i of the n at p, followed by their end or by what may follow a
// number (a string such as "item-0" does not count).
bool minusZeroAt(const char* p, std::size_t n, std::size_t i) {
    return p[i] == '-' && p[i + 1] == '0' && (i + 2 == n || endsNumber(p[i + 2]));
}

// A number's text whose digits stand in a run of at most 15 bytes that are digits, '.' or
// '/' has at most 15 significant digits, and such a text is exactly the double nearest to it
// (when that is normal and not a whole number beyond 2^53, see nearestIsExact).
constexpr int fewDigitsRun = 15;

#if defined(__SSE2__)
// Bit j of the result: bits j to j + 15 of x are all set.
inline std::uint64_t runsOfSixteen(std::uint64_t x) {
    x &= x >> 1;  // j to j + 1
    x &= x >> 2;  // j to j + 3
    x &= x >> 4;  // j to j + 7
    return x & x >> 8;
}
static_assert(fewDigitsRun + 1 == 16);

// Whether one of the eight bytes of x is 0xff.
inline bool holdsFullByte(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    x = ~x;  // a byte of zero now
    return ((x - ones) & ~x & highs) != 0;
}

// Whether more than fewDigitsRun bytes that are digits, '.' or '/' stand in a row, looked at
// 64 bytes at a time. Any 16 bytes in a row hold one of the aligned eights of a step, so a
// step is looked at closely only where it or the step before has such an eight that is all
// digit-like, which a run of 8 to 15 digits is needed for: few steps of a protocol message.
class DigitRunScan {
public:
    // Notes the digit-like bytes of a step (bit j: byte j is one), and whether a run ends there.
    [[gnu::always_inline]] bool step(std::uint64_t here) {
        const bool full = holdsFullByte(here);
        // The second word holds the last 15 bytes of the step before, then this step's first 49.
        const bool found = (full || previousFull_) && (runsOfSixteen(here) | runsOfSixteen(here << 15 | previous_ >> 49)) != 0;
        previous_ = here;
        previousFull_ = full;
        return found;
    }

private:
    std::uint64_t previous_ = 0;  // bit j: byte j of the step before is digit-like
    bool previousFull_ = false;
};

// Whether "-0" stands in the n bytes at p as minusZeroAt says, looked at 64 bytes at a time;
// with Copy, the bytes are copied to `to` in the same pass. A step is looked at more closely
// only if it holds a '-' (most texts hold few), and then byte by byte only if one of its '-'
// is followed by a '0'. The last bytes are looked at one by one.
template <bool Copy>
bool minusZeroWithSse2(const char* p, std::size_t n, char* to = nullptr) {
    auto stepHolds = [&](std::size_t from) {
        const char* q = p + from;
        const __m128i found = _mm_or_si128(_mm_or_si128(dashThenZero(q), dashThenZero(q + 16)),
                                           _mm_or_si128(dashThenZero(q + 32), dashThenZero(q + 48)));
        if (_mm_movemask_epi8(found) == 0) return false;
        for (std::size_t j = from; j < from + 64; ++j)
            if (minusZeroAt(p, n, j)) return true;
        return false;
    };
    bool found = false;
    std::size_t i = 0;
    for (; i + 65 <= n && !found; i += 64) {  // dashThenZero reads a byte on
        const Step step(p + i);
        if constexpr (Copy) step.storeTo(to + i);
        found = holdsDash(step) && stepHolds(i);
    }
    if constexpr (Copy) std::memcpy(to + i, p + i, n - i);
    for (; i + 1 < n && !found; ++i) found = minusZeroAt(p, n, i);
    return found;
}

// Whether a run of more than fewDigitsRun digit-like bytes stands in the n bytes at p: their
// whole steps of 64 bytes where they stand, then their last bytes from a zeroed copy, so that
// no step reads past the text.
bool longDigitRunWithSse2(const char* p, std::size_t n) {
    DigitRunScan digits;
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64)
        if (digits.step(digitLike(Step(p + i)))) return true;
    if (i == n) return false;
    char last[64] = {};
    std::memcpy(last, p + i, n - i);
    return digits.step(digitLike(Step(last)));
}
#endif

// Whether the text holds "-0" as minusZeroAt says; byte by byte where there is no SSE2 (or the
// vector scans are turned off).
bool holdsMinusZero(std::string_view text) {
#if defined(__SSE2__)
    if (detail::vectorScans()) return minusZeroWithSse2<false>(text.data(), text.size());
#endif
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (minusZeroAt(text.data(), text.size(), i)) return true;
    return false;
}

// Whether more than fewDigitsRun digits, '.' or '/' stand in a row in the text ('/' is counted
// too, as it is cheaper to look for): where none do, every double the parser read from it is
// its number's value. Taken to be so where there is no SSE2 (or the vector scans are turned
// off), so that the text's doubles take the careful paths.
bool holdsLongDigitRun(std::string_view text) {
#if defined(__SSE2__)
    if (detail::vectorScans()) return longDigitRunWithSse2(text.data(), text.size());
#endif
    (void)text;
    return true;
}

// From this length on, a text is looked at for "-0" with the vector code while it is copied
// for the parser, in the same pass: zeros are common (a range at the start of a line holds
// one), and such a text is seldom in the nearest caches, so that the copy waits on memory and
// the look costs little beside it, while a pass of its own after the parse would read the text
// from memory again. A shorter text is copied plainly, and looked at only if a zero needs it:
// it is still in the first-level cache then, and on a text of a few hundred bytes the look
// during the copy would take a tenth of the decode. Long runs of digits are looked for only
// when a double needs it, in a pass of its own: most messages hold no double.
constexpr std::size_t markedCopyMinimum = std::size_t(16) << 10;

// Copies the n bytes at `from` to `to`, and says whether "-0" stands in them where it looks on
// the way.
std::optional<bool> copyNotingMinusZero(char* to, const char* from, std::size_t n) {
#if defined(__SSE2__)
    if (n >= markedCopyMinimum && detail::vectorScans()) return minusZeroWithSse2<true>(from, n, to);
#endif
    std::memcpy(to, from, n);
    return std::nullopt;
}

// A large text's buffers are new each time it comes (they are given back after it), and on
// many systems the first touch of a small page costs microseconds: ask for huge pages on the
// whole pages inside [p, p + size), of which one first touch stands for 512 small ones. A
// hint only: where the system has none to give, nothing changes.
void preferHugePages(const void* p, std::size_t size) {
#if CORVANE_MAP_LARGE_BUFFERS && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t page = 4096;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + size) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)size;
#endif
}

// Sizes the parser for a text whose buffers are not kept before it parses, so that they can
// ask for huge pages (the parser would size them itself, the same way). The sizes given are
// what simdjson allocates at least: 4 bytes of structural index, 8 of tape and 5/3 of string
// buffer per byte of text.
void prepareLarge(simdjson::dom::parser& parser, std::size_t size, std::size_t depth) {
    if (parser.capacity() < size && parser.allocate(size, depth) != simdjson::SUCCESS) return;
    if (parser.doc.capacity() < size && parser.doc.allocate(size) != simdjson::SUCCESS) return;
    preferHugePages(parser.implementation->structural_indexes.get(), 4 * size);
    preferHugePages(parser.doc.tape.get(), 8 * size);
    preferHugePages(parser.doc.string_buf.get(), 5 * size / 3);
}

// The text with the zeroed padding simdjson reads past its end, in a buffer kept per thread
// so that decoding a message costs one copy and no allocation. It grows to the largest text
// seen, as the parser's own buffers do, while they are kept; a text whose buffers are not kept
// gets a buffer mapped from the system for itself and unmapped as soon as the text is parsed,
// so that its memory goes back whatever the allocator would do with a freed block.
class PaddedCopy {
public:
    PaddedCopy() = default;
    PaddedCopy(const PaddedCopy&) = delete;
    PaddedCopy& operator=(const PaddedCopy&) = delete;
    ~PaddedCopy() { discard(); }

    // Copies the text and zeroes the padding after it; `minusZero` says whether "-0" stands in
    // it where the copy looked (copyNotingMinusZero). A buffer made for a text that is not kept
    // is mapped from the system.
    char* copy(std::string_view text, bool kept, std::optional<bool>& minusZero) {
        const std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
        if (need > capacity_) {
            discard();  // never the old and the new buffer at once
            allocate(need, !kept);
        }
        minusZero = copyNotingMinusZero(buffer_, text.data(), text.size());
        std::memset(buffer_ + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return buffer_;
    }

    // The bytes the buffer would take once it serves a text of `size` bytes.
    std::size_t bytesFor(std::size_t size) const { return std::max(capacity_, size + simdjson::SIMDJSON_PADDING); }
    std::size_t bytes() const { return capacity_; }
    std::size_t textCapacity() const {
        return capacity_ > simdjson::SIMDJSON_PADDING ? capacity_ - simdjson::SIMDJSON_PADDING : 0;
    }

    void discard() {
#if CORVANE_MAP_LARGE_BUFFERS
        if (mapped_) munmap(buffer_, capacity_);
        else delete[] buffer_;
#else
        delete[] buffer_;
#endif
        buffer_ = nullptr;
        capacity_ = 0;
        mapped_ = false;
    }

private:
    // The text overwrites the buffer: it needs no zeroing first.
    void allocate(std::size_t size, bool map) {
#if CORVANE_MAP_LARGE_BUFFERS
        if (map) {
            void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) throw std::bad_alloc();
            preferHugePages(p, size);
            buffer_ = static_cast<char*>(p);
            mapped_ = true;
            capacity_ = size;
            return;
        }
#else
        (void)map;
#endif
        buffer_ = new char[size];
        capacity_ = size;
    }

    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    bool mapped_ = false;
};

// Set as the program exits or a shared build of the library is unloaded, once a call could no
// longer make a thread's document: the thread-end key (ThreadEndKey) is about to go, or
// simdjson's objects are (the implementations picked when the program starts, destroyed just
// after closingMark). From then on the calls that need a new document, or a parser that could
// not be sized, fail as out of memory. A plain flag with no destructor, so that it is still
// readable then.
std::atomic<bool> closing{false};

std::atomic<unsigned> openSections{0};  // see OpenSection

// A section of a call that may reach simdjson's objects (a parser's first sizing asks simdjson's
// implementation for its stages) or the thread-end key (setting it): counted while it runs, so
// that the closing waits for it before they go (closeAndWait), and open only while the library
// is not closing. The section is counted before it reads `closing`, and the closing sets it
// before it reads the count, all in one order (seq_cst): either the section sees the mark or the
// closing sees the section. Sections nest (a document is sized as it is made); one inside opens
// only if the mark is still unset, and the one around it still holds the closing back.
class OpenSection {
public:
    OpenSection() {
        openSections.fetch_add(1);
        open_ = !closing.load();
    }
    ~OpenSection() { openSections.fetch_sub(1); }
    OpenSection(const OpenSection&) = delete;
    OpenSection& operator=(const OpenSection&) = delete;
    bool open() const { return open_; }

private:
    bool open_;
};

// When the closing stops waiting for open sections: a second after the first closeAndWait, the
// clock's epoch until then. Trivially destructible, and written and read only by the closing,
// which runs on one thread.
std::chrono::steady_clock::time_point closingDeadline;

// Marks the library closing, then waits for the open sections to end before what they may reach
// goes. A section is an allocation or two and takes no lock the closing thread may hold (dlclose
// holds the loader's while it runs this), but the wait ends at closingDeadline whatever they do,
// so that no exit hangs on one. The closing runs this twice (ThreadEndKey, then ClosingMark):
// both waits end by the one deadline, so a section that never ends (a thread held inside one,
// or one whose count a forked child copied) delays the whole exit by about a second, not two.
// (ThreadEndKey's wait for the threads ending, waitForEndingThreads, ends by it too, or a tenth
// of a second later.)
void closeAndWait() {
    using Clock = std::chrono::steady_clock;
    closing.store(true);
    if (closingDeadline == Clock::time_point()) closingDeadline = Clock::now() + std::chrono::seconds(1);
    while (openSections.load() != 0 && Clock::now() < closingDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class Document;
thread_local Document* liveDocuments[2] = {};  // this thread's documents, for DomNode::exactNumber

// How many times this thread's buffers may have grown without all of them being counted
// against keptBytesLimit first (noteUncountedGrowth).
thread_local std::uint64_t uncountedGrowths = 1;

// A parser and its document, reused from one text to the next, with what the tape does not
// hold of the numbers: the tape keeps a double's value but not its exact decimal, and -0 as
// the integer 0. Those are read from the caller's text, found through the parser's structural
// indexes: each number on the tape matches, in order, a structural index whose byte is '-'
// or a digit (strings, literals and brackets take one tape word and one index each; commas
// and colons take an index only). The walk is done when such a number is first read (rare
// in protocol messages), only as far as that number, and what it found is kept for the
// document.
class Document {
public:
    explicit Document(std::size_t slot) : slot_(slot) {
        noteUncountedGrowth();
        ignoreAllocationError(size());  // else the first parse tries again
        liveDocuments[slot_] = this;
    }
    ~Document() { liveDocuments[slot_] = nullptr; }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    simdjson::error_code parse(std::string_view text) {
        text_ = text;
        minusZero_ = Seen::Unknown;
        longDigitRun_ = Seen::Unknown;
        found_.clear();
        nextIndex_ = 0;
        nextTape_ = 1;  // after the root word
        last_ = 0;
        // A parser that could not be sized (memory ran out) tries again, so that the thread
        // parses again as soon as memory is back.
        if (!sized() && size() != simdjson::SUCCESS) return simdjson::MEMALLOC;
        // Whether the buffers are kept after this text: every parser's are counted, unless they
        // were counted and kept for an earlier text, nothing grew uncounted since, and this
        // text needs no more of them, so that the count would find what it found then.
        if (!(kept_ && countedAt_ == uncountedGrowths && fits(text.size()))) {
            kept_ = bytesFor(text.size()) + keptBufferBytes() - bytes() <= keptBytesLimit;
            if (kept_) countedAt_ = uncountedGrowths;
            else noteUncountedGrowth();  // grown for this text; release leaves the first index, which a parser whose allocation failed lacked
        }
        if (!kept_) prepareLarge(parser_, text.size(), documentDepth);
        // A long text is looked at for "-0" as it is copied (see markedCopyMinimum).
        char* copy;
        std::optional<bool> minusZero;
        try {
            copy = padded_.copy(text, kept_, minusZero);
        } catch (const std::bad_alloc&) {
            return simdjson::MEMALLOC;  // the refusal gives back the buffers not kept
        }
        if (minusZero) minusZero_ = *minusZero ? Seen::Yes : Seen::No;
        simdjson::error_code e = parseCopy(copy, text.size());
        // A number the tape cannot hold (beyond 64 bits or beyond a double) makes the parser
        // refuse the text: stand a placeholder the parser accepts in its place, a double of the
        // same length, and read the number itself from the text like any other double. A
        // malformed number among them keeps the first verdict, for the same message, and so
        // does another fault found after the stand-in; memory running out on the second parse
        // (the parser copies a root number each time) is said as such, not as the number.
        if (e == simdjson::NUMBER_ERROR && standInForNumbers(copy, text.size())) {
            const simdjson::error_code again = parseCopy(copy, text.size());
            if (again == simdjson::SUCCESS || again == simdjson::MEMALLOC) e = again;
        }
        if (!kept_) padded_.discard();  // the document is read from the tape and the text, not the copy
        return e;  // a refusal keeps the buffers for refusalFault
    }

    // Where the text refused last goes wrong, read from the structural index when the parser's
    // second stage refused it (the first left the index whole); then the buffers that are not
    // kept go back, before json::parse makes any of its own.
    std::optional<TextFault> refusalFault(simdjson::error_code refusal) {
        std::optional<TextFault> fault;
        if (indexIsWhole(refusal)) fault = textFault();  // too deep: the bracket one level too deep
        release();
        return fault;
    }

    // The fault the walk finds in the text parsed last, whatever the parser said of it (a seam
    // for tests); the text's length where the first stage refused it.
    std::optional<TextFault> anyTextFault(simdjson::error_code verdict) {
        std::optional<TextFault> fault = verdict == simdjson::SUCCESS || indexIsWhole(verdict)
                                             ? textFault()
                                             : std::optional<TextFault>(TextFault{text_.size(), verdict});
        release();
        return fault;
    }

    // Gives the buffers back if the last text's are not kept, and the record of its numbers if
    // it grew while they were read and keeping it would pass keptBytesLimit; the document is
    // gone. What is left of buffers not kept is no more than the document held before the
    // text (the parser's first structural index, which it holds from the start, and no tape
    // or string buffer), so that the thread stays within the limit it was counted within.
    void release() {
        if (kept_) {
            if (found_.capacity() != foundCapacity_ && keptBufferBytes() > keptBytesLimit) dropFound();
            foundCapacity_ = found_.capacity();
            return;
        }
        dropFound();
        if (parser_.capacity() > initialTextCapacity) ignoreAllocationError(parser_.allocate(initialTextCapacity, documentDepth));
        ignoreAllocationError(parser_.doc.allocate(0));
        padded_.discard();
    }

    // Whether the text may hold the integer -0 (it may be in a string): zeros are common, and
    // a text without "-0" followed by what ends a number needs no walk to tell 0 from -0.
    bool mayHoldMinusZero() {
        if (minusZero_ == Seen::Unknown) minusZero_ = holdsMinusZero(text_) ? Seen::Yes : Seen::No;
        return minusZero_ == Seen::Yes;
    }

    // Whether more than fewDigitsRun digit-like bytes stand in a row in the text: where none
    // do, every double the parser read from it is its number's value.
    bool mayHoldLongDigitRun() {
        if (longDigitRun_ == Seen::Unknown) longDigitRun_ = holdsLongDigitRun(text_) ? Seen::Yes : Seen::No;
        return longDigitRun_ == Seen::Yes;
    }


    std::size_t bytes() const { return parserBytes(parser_) + padded_.bytes() + foundBytes(); }
    std::size_t textCapacity() const {
        return std::max({parser_.capacity(), parser_.doc.capacity(), padded_.textCapacity()});
    }

    DomNode root() const { return DomNode(parser_.doc, 1); }
    bool holds(const std::uint64_t* tape) const { return tape == parser_.doc.tape.get(); }

    // The exact number at the tape's index `at`: a double, or the integer 0.
    Number number(std::size_t at) {
        const std::uint64_t* tape = parser_.doc.tape.get();
        const char type = static_cast<char>(tape[at] >> 56);
        if (type == 'l' && !mayHoldMinusZero()) return Number(std::int64_t{0});
        if (type == 'd' && !mayHoldLongDigitRun()) {
            double nearest;
            std::memcpy(&nearest, &tape[at + 1], sizeof nearest);
            if (nearestIsExact(nearest)) return Number(nearest);
        }
        const std::size_t offset = textOf(at);
        if (offset == notFound) return tapeNumber(tape, at);
        if (type == 'l') return text_[offset] == '-' ? Number(-0.0) : Number(std::int64_t{0});
        std::size_t end = offset;
        while (end < text_.size() && isNumberByte(text_[end])) ++end;
        double nearest;  // the parser's reading of the text
        std::memcpy(&nearest, &tape[at + 1], sizeof nearest);
        return numberFromText(text_.substr(offset, end - offset), nearest);
    }

    // What the tape alone says of a double or of the integer 0.
    static Number tapeNumber(const std::uint64_t* tape, std::size_t at) {
        if (static_cast<char>(tape[at] >> 56) == 'l') return Number(std::int64_t{0});
        double d;
        std::memcpy(&d, &tape[at + 1], sizeof d);
        return Number(d);
    }

private:
    static constexpr std::size_t notFound = static_cast<std::size_t>(-1);

    // Sizes the parser for its first texts, with the library's depth limit: in a section, as a
    // parser that has no stages yet asks simdjson's implementation for them.
    simdjson::error_code size() {
        const OpenSection section;
        return section.open() ? parser_.allocate(initialTextCapacity, documentDepth) : simdjson::MEMALLOC;
    }
    // Whether the parser has the depth limit: a parser that could not be sized has not (its
    // capacity grows as texts need).
    bool sized() const { return parser_.max_depth() == documentDepth; }

    std::size_t foundBytes() const { return found_.capacity() * sizeof(found_[0]); }
    void dropFound() {
        std::vector<std::pair<std::uint32_t, std::uint32_t>>().swap(found_);
        foundCapacity_ = 0;
    }

    // Whether the parser refused the text in its second stage, after the first made the whole
    // structural index (the first refuses bad UTF-8, open strings and control characters).
    static bool indexIsWhole(simdjson::error_code refusal) {
        switch (refusal) {
        case simdjson::TAPE_ERROR:
        case simdjson::STRING_ERROR:
        case simdjson::T_ATOM_ERROR:
        case simdjson::F_ATOM_ERROR:
        case simdjson::N_ATOM_ERROR:
        case simdjson::NUMBER_ERROR:
        case simdjson::DEPTH_ERROR: return true;
        default: return false;
        }
    }

    std::optional<TextFault> textFault() const {
        return findTextFault(text_, parser_.implementation->structural_indexes.get(),
                             parser_.implementation->n_structural_indexes);
    }

    // Whether this document's buffers serve a text of `size` bytes as they are.
    bool fits(std::size_t size) const {
        return size <= parser_.capacity() && size <= parser_.doc.capacity() &&
               size + simdjson::SIMDJSON_PADDING <= padded_.bytes();
    }

    // The bytes this document's buffers would take once they serve a text of `size` bytes.
    std::size_t bytesFor(std::size_t size) const {
        return indexBytes(std::max(parser_.capacity(), size)) + documentBytes(std::max(parser_.doc.capacity(), size)) +
               padded_.bytesFor(size) + foundBytes();
    }

    // Parses the padded copy with the library's depth limit (see DocumentDepth.hpp): one pass
    // of the parser, and a look at the tape only for a text that opens an array or object at
    // the last level the limit allows.
    simdjson::error_code parseCopy(const char* copy, std::size_t length) {
        const std::uint32_t* watched = lastLevel_.watch(parser_);
        const simdjson::error_code e = parser_.parse(copy, length, false).error();
        if (e == simdjson::SUCCESS && lastLevelReached(watched) && !nestsWithinLimit(parser_.doc.tape.get()))
            return simdjson::DEPTH_ERROR;
        return e;
    }

    // Replaces each number the tape cannot hold with "0e0..." of its length, in the padded
    // copy: the structural indexes of stage 1 (kept after the refusal) tell where numbers
    // start, outside strings. False when a number is malformed (it must be reported as such)
    // or none needed replacing.
    bool standInForNumbers(char* copy, std::size_t length) const {
        const std::uint32_t* indexes = parser_.implementation->structural_indexes.get();
        const std::size_t count = parser_.implementation->n_structural_indexes;
        bool replaced = false;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t start = indexes[i];
            if (start >= length || (copy[start] != '-' && !isDigitByte(copy[start]))) continue;
            std::size_t end = start;
            bool integer = true;
            for (; end < length && isNumberByte(copy[end]); ++end)
                integer = integer && (isDigitByte(copy[end]) || copy[end] == '-');
            const std::string_view number(copy + start, end - start);
            if ((end < length && !endsNumber(copy[end])) || !isJsonNumber(number)) return false;
            if (!beyondTape(number, integer)) continue;
            copy[start] = '0';
            copy[start + 1] = 'e';
            std::memset(copy + start + 2, '0', number.size() - 2);
            replaced = true;
        }
        return replaced;
    }

    // Whether the parser may refuse a number: an integer of 19 digits or more, or another
    // number beyond a double's range. (Replacing one it would take costs nothing but its speed.)
    static bool beyondTape(std::string_view number, bool integer) {
        if (integer) return number.size() - (number[0] == '-') > 18;
        double d = 0;
        const auto r = json::fromChars(number.data(), number.data() + number.size(), d);
        return r.ec != std::errc() || !std::isfinite(d);
    }

    // Where the number at the tape's index `at` starts in the text.
    std::size_t textOf(std::size_t at) {
        if (at < nextTape_) {
            if (last_ + 1 < found_.size() && found_[last_ + 1].first == at) ++last_;
            if (last_ >= found_.size() || found_[last_].first != at) {
                const auto it = std::lower_bound(found_.begin(), found_.end(), static_cast<std::uint32_t>(at),
                                                 [](const auto& entry, std::uint32_t index) { return entry.first < index; });
                if (it == found_.end() || it->first != at) return notFound;
                last_ = static_cast<std::size_t>(it - found_.begin());
            }
            return found_[last_].second;
        }
        const std::uint32_t* indexes = parser_.implementation->structural_indexes.get();
        const std::size_t count = parser_.implementation->n_structural_indexes;
        const std::uint64_t* tape = parser_.doc.tape.get();
        while (nextIndex_ < count) {
            const std::uint32_t offset = indexes[nextIndex_++];
            const char c = text_[offset];
            if (c == ',' || c == ':') continue;
            if (c != '-' && !isDigitByte(c)) {
                ++nextTape_;
                continue;
            }
            const std::size_t here = nextTape_;
            nextTape_ += 2;
            const char type = static_cast<char>(tape[here] >> 56);
            if (type == 'd' || (type == 'l' && tape[here + 1] == 0)) {
                found_.emplace_back(static_cast<std::uint32_t>(here), offset);
                if (here == at) {
                    last_ = found_.size() - 1;
                    return offset;
                }
            }
        }
        return notFound;  // not a number of this document's (not reached)
    }

    std::size_t slot_;
    simdjson::dom::parser parser_{simdjson::SIMDJSON_MAXSIZE_BYTES};
    bool kept_ = true;  // whether the last text's buffers are kept for the next one
    std::uint64_t countedAt_ = 0;  // uncountedGrowths when the count last kept them
    PaddedCopy padded_;
    std::string_view text_;
    // (tape index, text offset) of each double and integer 0 the walk passed, in tape order.
    // Counted with the buffers: keptBytesLimit holds it too.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found_;
    std::size_t foundCapacity_ = 0;  // its capacity when the buffers were last counted
    std::size_t nextIndex_ = 0, nextTape_ = 1;  // where the walk stands
    std::size_t last_ = 0;                      // the entry found last: reads go mostly in order
    // What the text holds of "-0" and long runs of digits: found by the copy, or when a number
    // first needs it.
    enum class Seen : std::uint8_t { Unknown, No, Yes } minusZero_ = Seen::Unknown;
    Seen longDigitRun_ = Seen::Unknown;
    LastLevelWatch lastLevel_;
};

}  // namespace

bool isJsonNumber(std::string_view s) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && isDigitByte(s[i])) ++i;
        return i > start;
    };
    if (i < s.size() && s[i] == '-') ++i;
    if (i < s.size() && s[i] == '0') ++i;
    else if (!digits()) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

namespace {

// Set as a shared build of the library is unloaded, before its C++ objects go; still unset when
// the library closes as the program exits, but for the objects made before that (below).
// dlclose runs the functions of the library's .fini_array, last to first, and the C++ objects
// are destroyed from the first of them (crtbegin's, which calls __cxa_finalize), so after this
// one. exit destroys the objects made once the program started (the key's, made on the first
// call, among them) in its own handlers, and runs the .fini_array functions after them, from
// the handler the C library registered as the program started. (An object made while the
// loader still ran the initialisers of the program's shared libraries, before that handler, is
// destroyed from crtbegin's entry at exit too: a key first made then goes at the exit as at an
// unload.) Written and read on the thread that unloads the library.
bool unloading = false;
[[gnu::destructor]] void noteUnloading() { unloading = true; }

// Made after simdjson's implementations (picked as the program starts, StagesType.cpp), so
// destroyed before them: closes the library, and waits for the sections that may reach them,
// until the deadline the first closing set (ThreadEndKey's, where a thread made a document). As
// the program exits it first keeps the library's code mapped for as long as the process lives,
// where that code is a shared object: threads may still be inside a call, or ending through the
// key's destructor, when a host unloads the library later in the exit (from an atexit handler
// it registered before it loaded the library, or a namespace-scope object's destructor). (Where
// the library was loaded before the program started, this object goes as at an unload, and
// ThreadEndKey keeps it instead.)
struct ClosingMark {
    ~ClosingMark() {
        if (!unloading) keepLibraryMapped();
        closeAndWait();
    }
} closingMark;

// A document is made in memory from malloc (see makeThreadDocument), and goes back to it.
void destroy(Document* d) {
    d->~Document();  // clears its slot
    std::free(d);
}

void deleteThreadDocuments(void*) {
    for (Document* d : liveDocuments)
        if (d != nullptr) destroy(d);
}

// How many threads are ending through the key's destructor (endThreadDocuments). An unload
// deletes the key and then waits for them, so that the code they run is not unmapped under them.
// Counted with the compiler's atomic builtins, which std::atomic's members would call as
// functions in an unoptimised build: so the count is among the destructor's first instructions
// and its last in every build.
unsigned endingThreads = 0;

// The key's destructor. What the unload cannot wait for is a thread whose C library has read
// this function's address but not yet counted itself in as the key is deleted, or one between
// the count falling and its return: a few instructions each, though a thread may be stopped
// inside them for any time.
void endThreadDocuments(void*) {
    __atomic_fetch_add(&endingThreads, 1, __ATOMIC_SEQ_CST);
    deleteThreadDocuments(nullptr);
    __atomic_fetch_sub(&endingThreads, 1, __ATOMIC_SEQ_CST);
}

// Waits for the threads inside the key's destructor, once the key is deleted as the library is
// unloaded (from then on the C library starts it for no thread that ends): until the closing's
// deadline, or for a tenth of a second where a section held the closing past that. What the
// destructor does takes no lock the closing may hold.
void waitForEndingThreads() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = std::max(closingDeadline, Clock::now() + std::chrono::milliseconds(100));
    while (__atomic_load_n(&endingThreads, __ATOMIC_SEQ_CST) != 0 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The end of a thread gives its documents back through a key's destructor, set when the thread
// makes its first one. A thread-local object with a destructor would be registered with the
// C++ runtime as it is made, which allocates, and the C library ends the process when that
// allocation fails: so the documents are reached through plain pointers (liveDocuments), and
// a thread that finds no memory for its first document fails its call and tries again on the
// next. (Setting one of a process's first keys allocates nothing; a later one may, and then
// fails as cleanly.) When the program ends, or a shared build of the library is unloaded, the
// key goes, so that no thread ending later calls into code that is gone, and so do the
// documents of the thread that ends it; other threads' stay with their memory. A document made
// after that could not be given back (and the key's number may be another key's by then, whose
// destructor would be handed this thread's documents): the calls that need one fail (closing),
// and a making under way sets the key before it goes (its section, which the destructor waits
// for; its deadline, about a second, is also ClosingMark's). A making still under way at the
// deadline must not reach the key at all, since by the time it gets there the key's number may
// be one the program made: it reaches the key through a KeyUse, which the destructor ends first.
struct ThreadEndKey {
    ThreadEndKey() : made(pthread_key_create(&key, endThreadDocuments) == 0) {}
    ~ThreadEndKey();
    pthread_key_t key{};
    bool made;
};

// How many threads are reading or setting the library's key, and, in the top bit, that it is
// gone. A thread counts itself in before it reads the mark, and the closing sets the mark and
// reads the count in one step, all in one order: either the thread sees the mark and leaves the
// key alone, or the closing sees the thread and does not delete the key under it.
std::atomic<unsigned> keyUsers{0};
constexpr unsigned keyGone = 1u << 31;

// A thread's reading and setting of the library's key, allowed while the key is there.
class KeyUse {
public:
    KeyUse() : allowed_((keyUsers.fetch_add(1) & keyGone) == 0) {}
    ~KeyUse() { keyUsers.fetch_sub(1); }
    KeyUse(const KeyUse&) = delete;
    KeyUse& operator=(const KeyUse&) = delete;
    bool allowed() const { return allowed_; }

private:
    bool allowed_;
};

ThreadEndKey::~ThreadEndKey() {
    closeAndWait();
    if (!unloading) keepLibraryMapped();  // as ClosingMark does, which may go later, as at an unload
    // A thread counted in here is one held inside its use past the deadline, between the two
    // calls. As the program exits the key stays for it, a number left unused, where deleting it
    // could give the thread's setting to a key the program makes next (and its destructor's code
    // stays mapped, above). As the library is unloaded the key goes all the same: the held
    // thread goes on in code that is gone either way, and a key left behind would call its
    // destructor, gone too, as each other thread that made a document ends (in a child forked
    // inside a use, the count it copied never falls).
    const bool inUse = (keyUsers.fetch_or(keyGone) & ~keyGone) != 0;
    if (made && (!inUse || unloading)) pthread_key_delete(key);
    // As the library is unloaded its code goes next: wait for the threads inside the key's
    // destructor, once the deletion is seen before the count is read (a fence, for processors
    // that would reorder them). As the program exits the code stays (above), and a forked
    // child, whose copied count never falls, would wait the whole deadline for nothing.
    if (made && unloading) {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        waitForEndingThreads();
    }
    deleteThreadDocuments(nullptr);
}

// Makes this thread's document for `slot`; null when there is no memory for it. (Through malloc:
// some runtimes' nothrow new throws and catches inside, and a thread's first exception may
// need memory of its own.)
[[gnu::noinline]] Document* makeThreadDocument(std::size_t slot) {
    if (closing.load(std::memory_order_relaxed)) return nullptr;  // no key made as the program exits
    static const ThreadEndKey threadEnd;  // once per process
    Document* d;
    {
        // From the document's making to the key's setting.
        const OpenSection section;
        if (!section.open()) return nullptr;
        void* room = std::malloc(sizeof(Document));
        if (room == nullptr) return nullptr;
        d = new (room) Document(slot);
        if (threadEnd.made) {
            // Past the closing's deadline the key is gone: the call fails, as out of memory.
            const KeyUse use;
            if (!use.allowed() ||
                (pthread_getspecific(threadEnd.key) == nullptr && pthread_setspecific(threadEnd.key, &liveDocuments) != 0)) {
                destroy(d);
                return nullptr;
            }
        }
    }
    if (!threadEnd.made) {
        // Only where the process has used up its keys: the runtime's own registration, which
        // may fail as described above. Outside the section: it takes the loader's lock.
        thread_local struct DeleteAtThreadEnd {
            ~DeleteAtThreadEnd() { deleteThreadDocuments(nullptr); }
        } deleteAtThreadEnd;
    }
    return d;
}

// This thread's document for `slot` (0 decodes text, 1 parses it into a Value), made on its
// first use; null when there was no memory to make it.
Document* threadDocument(std::size_t slot) {
    Document* d = liveDocuments[slot];
    return d != nullptr ? d : makeThreadDocument(slot);
}

simdjson::error_code parseInto(std::size_t slot, std::string_view text, std::optional<DomNode>& root) {
    Document* document = threadDocument(slot);
    if (document == nullptr) return simdjson::MEMALLOC;
    const simdjson::error_code e = document->parse(text);
    if (e == simdjson::SUCCESS) root = document->root();  // the tape starts with a root word, then the value
    return e;
}

void release(std::size_t slot) {
    if (Document* d = liveDocuments[slot]) d->release();
}

std::optional<TextFault> refusalFaultIn(std::size_t slot, simdjson::error_code refusal) {
    Document* d = liveDocuments[slot];
    return d != nullptr ? d->refusalFault(refusal) : std::nullopt;  // none: memory ran out making it
}

std::size_t textCapacityOf(std::size_t slot) {
    const Document* d = liveDocuments[slot];
    return d != nullptr ? d->textCapacity() : 0;
}

}  // namespace

simdjson::error_code parseDocument(std::string_view text, std::optional<DomNode>& root) { return parseInto(0, text, root); }

simdjson::error_code parseValueDocument(std::string_view text, std::optional<DomNode>& root) {
    return parseInto(1, text, root);
}

void releaseDocument() { release(0); }
void releaseValueDocument() { release(1); }

std::optional<TextFault> refusalFault(simdjson::error_code refusal) { return refusalFaultIn(0, refusal); }
std::optional<TextFault> valueRefusalFault(simdjson::error_code refusal) { return refusalFaultIn(1, refusal); }

std::optional<std::size_t> textFaultOffset(std::string_view text) {
    Document* document = threadDocument(1);
    if (document == nullptr) throw std::bad_alloc();
    const std::optional<TextFault> fault = document->anyTextFault(document->parse(text));
    if (!fault) return std::nullopt;
    return fault->offset;
}

void noteUncountedGrowth() { ++uncountedGrowths; }

bool libraryClosing() { return closing.load(std::memory_order_acquire); }

std::size_t keptBufferBytes() {
    std::size_t total = 0;
    for (const Document* d : liveDocuments)
        if (d != nullptr) total += d->bytes();
    return total;
}

std::size_t keptTextCapacity() { return std::max(textCapacityOf(0), parseTextCapacity()); }

std::size_t parseTextCapacity() { return textCapacityOf(1); }

namespace {

// This thread's document whose tape that is; null for a node used on another thread.
Document* documentHolding(const std::uint64_t* tape) {
    for (Document* d : liveDocuments)
        if (d != nullptr && d->holds(tape)) return d;
    return nullptr;
}

}  // namespace

Number DomNode::exactNumber() const {
    Document* d = documentHolding(tape_);
    return d != nullptr ? d->number(at_) : Document::tapeNumber(tape_, at_);  // else the tape's own reading
}

bool DomNode::zerosArePlain() const {
    Document* d = documentHolding(tape_);
    return d == nullptr || !d->mayHoldMinusZero();  // else as exactNumber reads them
}

namespace {

// a < b in byte order, decided by the first bytes where they differ (most keys of an object do).
inline bool keyBefore(std::string_view a, std::string_view b) {
    if (!a.empty() && !b.empty() && a[0] != b[0]) return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
    return a < b;
}

// Puts the n members of an object, built in the text's order, in key order, keeping of each
// key the last one the text has; the number kept. (A stable sort: equal keys keep their order.)
// Up to 32 members, an insertion sort that relocates members bit for bit: a member is its
// bits (what its value owns goes with them), so shifting a run is one memmove.
std::size_t sortMembers(MemberRef* m, std::size_t n, bool holdsOwners) {
    auto before = [](const MemberRef& a, const MemberRef& b) { return keyBefore(a.first, b.first); };
    if (n <= 32) {
        for (std::size_t i = 1; i < n; ++i) {
            if (!before(m[i], m[i - 1])) continue;
            std::size_t j = i - 1;
            while (j > 0 && before(m[i], m[j - 1])) --j;
            alignas(MemberRef) unsigned char moving[sizeof(MemberRef)];
            std::memcpy(moving, static_cast<const void*>(m + i), sizeof(MemberRef));
            std::memmove(static_cast<void*>(m + j + 1), static_cast<const void*>(m + j), (i - j) * sizeof(MemberRef));
            std::memcpy(static_cast<void*>(m + j), moving, sizeof(MemberRef));
        }
    } else {
        std::stable_sort(m, m + n, before);
    }
    return keepLastOfEachKey(m, n, [holdsOwners](MemberRef& dropped) {
        if (holdsOwners) Blocks::release(dropped.second);  // what it holds is gone with it
    });
}

}  // namespace

// Where a value built from the document puts its parts: the next free place for runs of
// items and members, and for chars, in the block allocated for it.
// zerosArePlain says whether each integer 0 on the tape is 0 in the text (not -0), so that it
// needs no look at the text; outOfMemory, whether a number found no memory (numberInto).
struct DomNode::Arena {
    char* runs;
    char* chars;
    Blocks::Header* header;
    bool zerosArePlain;
    bool outOfMemory = false;
};

Value DomNode::toValue() const {
    Value out;
    buildInto(out);
    return out;
}

// The document bounds the nesting.
void DomNode::buildInto(Object& out) const { buildInto(out.v_); }

void DomNode::buildInto(Value& out) const {
    out = Value();
    if (isString()) return Blocks::setOwnedString(out, asString());
    if (!isArray() && !isObject()) {
        Arena none{nullptr, nullptr, nullptr, false};
        build(out, none);
        if (none.outOfMemory) throw std::bad_alloc();
        return;
    }
    // The block's size, from the tape: each array's and object's run, and every string's chars
    // (keys, and strings not held in place; counting all of them is simpler and costs little).
    std::size_t runBytes = 0, charBytes = 0;
    for (std::size_t i = at_, end = after(); i < end;) {
        const DomNode n(*this, i);
        switch (n.type()) {
        case '[': runBytes += n.count() * sizeof(Value); break;
        case '{': runBytes += n.count() * sizeof(MemberRef); break;
        case '"': charBytes += n.asString().size(); break;
        case 'l':
        case 'u':
        case 'd': ++i; break;
        default: break;
        }
        ++i;
    }
    char* runs = Blocks::allocate(runBytes + charBytes);
    Arena arena{runs, runs + runBytes, &Blocks::headerOf(runs), zerosArePlain()};
    buildInBlock(out, arena);
}

void DomNode::buildDocument(Value& out, std::size_t textSize) const {
    // Room for the most the value can take, given back once it is built, which spares a pass
    // over the tape to count it: each item takes a word of the tape at least and each member
    // two (its key's and its value's), so the runs take at most 16 bytes a word; a string's
    // chars are at most its text. The chars go in a second block, so that each block's unused
    // end can go. Beyond largeRoom bytes, the room is counted (buildInto): for so large a
    // value, the most it could take may well be more than the system gives. buildInto also
    // takes what is no array or object.
    constexpr std::size_t largeRoom = std::size_t{64} << 20;
    const std::size_t runBytes = sizeof(Value) * (after() - at_);
    if ((!isArray() && !isObject()) || runBytes + textSize > largeRoom) return buildInto(out);
    out = Value();
    char* runs = Blocks::allocate(runBytes);
    char* chars = static_cast<char*>(std::malloc(textSize));
    if (chars == nullptr) {
        Blocks::free(runs);
        throw std::bad_alloc();
    }
    Blocks::headerOf(runs).setChars(chars);
    Arena arena{runs, chars, &Blocks::headerOf(runs), zerosArePlain()};
    buildInBlock(out, arena);
    if (Blocks::owns(out)) fitBlocks(out, arena);
}

// Builds this array or object into out (null) in the arena's block, which out then owns; an
// empty one points nowhere, and the block goes.
void DomNode::buildInBlock(Value& out, Arena& arena) const {
    char* const block = arena.runs;
    build(out, arena);
    if (arena.outOfMemory) {
        // Whole, with a null where a number found no memory: it goes with the block.
        Blocks::setOwned(out);
        Blocks::release(out);
        throw std::bad_alloc();
    }
    if (Blocks::length(out) == 0) Blocks::free(block);
    else Blocks::setOwned(out);  // the root's run is the block's first
}

namespace {

const char* movedBy(const void* p, std::uintptr_t by) { return reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(p) + by); }

// Moves each pointer of the tree at v into its blocks by as far as the block moved: runsBy for
// the runs of items and members, charsBy for the chars of strings and keys. (A parsed value
// nests at most maxDepth levels.)
void relocate(Value& v, std::uintptr_t runsBy, std::uintptr_t charsBy) {
    if (v.isString()) {
        if (Blocks::pointsOut(v)) Blocks::setText(v, movedBy(v.asString().data(), charsBy), v.asString().size(), false);
        return;
    }
    if (!Blocks::hasItems(v)) return;
    Blocks::setContainer(v, v.kind(), movedBy(Blocks::run(v), runsBy), Blocks::length(v), Blocks::owns(v));
    if (v.isArray()) {
        Value* items = Blocks::items(v);
        for (std::size_t i = 0, n = Blocks::length(v); i < n; ++i) relocate(items[i], runsBy, charsBy);
    } else {
        MemberRef* members = Blocks::members(v);
        for (std::size_t i = 0, n = Blocks::length(v); i < n; ++i) {
            members[i].first = StringRef(std::string_view(movedBy(members[i].first.data(), charsBy), members[i].first.size()));
            relocate(members[i].second, runsBy, charsBy);
        }
    }
}

}  // namespace

// Gives back the unused ends of the blocks of out, built by buildDocument (the chars block
// keeps a byte at least: an empty key points into it).
void DomNode::fitBlocks(Value& out, const Arena& arena) {
    char* runs = static_cast<char*>(const_cast<void*>(Blocks::run(out)));  // the root's run is the block's first
    char* chars = arena.header->chars();
    const auto runsWere = reinterpret_cast<std::uintptr_t>(runs), charsWere = reinterpret_cast<std::uintptr_t>(chars);
    chars = Blocks::shrinkChars(chars, std::max<std::size_t>(static_cast<std::size_t>(arena.chars - chars), 1));
    runs = Blocks::shrink(runs, static_cast<std::size_t>(arena.runs - runs));
    Blocks::headerOf(runs).setChars(chars);
    const std::uintptr_t runsBy = reinterpret_cast<std::uintptr_t>(runs) - runsWere;
    const std::uintptr_t charsBy = reinterpret_cast<std::uintptr_t>(chars) - charsWere;
    if (runsBy != 0 || charsBy != 0) relocate(out, runsBy, charsBy);  // the allocator moved a block
}

void DomNode::build(Value& out, Arena& arena) const {
    switch (type()) {
    case 'n': return;
    case 't': return Blocks::setBool(out, true);
    case 'f': return Blocks::setBool(out, false);
    case 'l': {
        const auto i = payload<std::int64_t>();
        if (i != 0 || arena.zerosArePlain) Blocks::setInt(out, i);
        else numberInto(out, arena);
        return;
    }
    case 'u': return Blocks::setNumber(out, Number(payload<std::uint64_t>()));
    case 'd': return numberInto(out, arena);
    case '"': return Blocks::setStringIn(out, asString(), arena.chars);
    case '[': {
        // Each node of the run is made as it is built.
        const std::size_t n = count();
        Value* items = Blocks::takeRun<Value>(arena.runs, n);
        Blocks::setContainer(out, Kind::Array, n == 0 ? nullptr : items, n, false);
        Value* item = items;
        for (std::size_t i = at_ + 1, end = closing(); i < end; ++item) {
            new (item) Value();
            const DomNode node(*this, i);
            if (node.type() == 'l' && (node.payload<std::int64_t>() != 0 || arena.zerosArePlain)) {  // most items of long arrays
                Blocks::setInt(*item, node.payload<std::int64_t>());
                i += 2;
                continue;
            }
            node.build(*item, arena);
            i = node.after();
        }
        return;
    }
    default: {
        // Members are kept sorted by key, each key once. The text mostly has them so (this
        // library writes them so): they are built in the text's order, and put in order
        // afterwards only when a key came out of order.
        // Made as they are built, as an array's items are.
        const std::size_t n = count();
        MemberRef* members = Blocks::takeRun<MemberRef>(arena.runs, n);
        Blocks::setContainer(out, Kind::Object, n == 0 ? nullptr : members, n, false);
        MemberRef* m = members;
        bool inOrder = true;
        for (std::size_t i = at_ + 1, end = closing(); i < end; ++m) {
            new (m) MemberRef();
            const std::string_view key = DomNode(*this, i).asString();
            if (m != members && !keyBefore(m[-1].first, key)) inOrder = false;
            m->first = Blocks::copyText(arena.chars, key);
            const DomNode value(*this, i + 1);
            value.build(m->second, arena);
            i = value.after();
        }
        if (!inOrder) Blocks::setLength(out, sortMembers(members, n, arena.header->holdsOwners()));
        return;
    }
    }
}

// A number read exactly; a Big one makes the block hold an owner. This is all that allocates
// as a value is built (a Big number's decimal, the record of where the text's numbers stand):
// where memory runs out, out stays null and the arena says so, and the value is given back
// once it is built whole (buildInBlock), with no cost to the loops that build it.
void DomNode::numberInto(Value& out, Arena& arena) const {
    if (arena.outOfMemory) return;  // the value goes anyway: the rest of it is only walked
    try {
        const Number n = exactNumber();
        Blocks::setNumber(out, n);
        if (n.repr() == Number::Repr::Big && arena.header != nullptr) arena.header->setHoldsOwners(true);
    } catch (const std::bad_alloc&) {
        arena.outOfMemory = true;
    }
}

}  // namespace corvane::json
