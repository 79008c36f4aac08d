#pragma once
// The instruments' search texts side by side in one buffer, copied from the
// store's code tables and copied again only when those tables change: a
// keystroke's scan reads this array instead of each record and its details.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CManageHistoryData;

class CCodeSearchIndex {
public:
    struct Entry {
        uint32_t offset = 0;  // of the code; the other texts follow it
        uint32_t record = 0;  // the instrument's place among the store's records
        uint8_t codeLength = 0;
        uint8_t nameLength = 0;
        uint8_t shortNameLength = 0;  // the short name's, raw and upper-cased alike
        uint8_t initialsLength = 0;
        uint8_t upperCodeLength = 0;  // the code's without its padding blanks
        bool euroAlias = false;  // a short name "XEU" (with or without blanks)
        // The ByteBits of the upper-cased short name (all set for the euro
        // alias, which also matches "EUR"), of the upper-cased code and of
        // the initials.
        uint64_t shortNameBits = 0;
        uint64_t codeBits = 0;
        uint64_t initialsBits = 0;
    };

    // One bit for each byte's low six bits: a text lacking one of the
    // typed text's bits cannot hold it, so most entries are refused without
    // a find. NOTE: the typed letters are ASCII and the texts mostly
    // double-byte, whose bytes share the bits; a shared bit only costs the find.
    static uint64_t ByteBits(std::string_view text) {
        uint64_t bits = 0;
        for (const char c : text) bits |= uint64_t{1} << (static_cast<unsigned char>(c) & 63u);
        return bits;
    }
    // An upper-cased typed text with its ByteBits, made once a keystroke.
    struct Typed {
        explicit Typed(std::string_view typed) : text(typed), bits(ByteBits(typed)) {}
        std::string_view text;
        uint64_t bits;
    };

    // Rebuilds the index when the store's tables changed since the last call;
    // the caller holds the store's read lock.
    void RefreshLocked(const CManageHistoryData& store);

    const std::vector<Entry>& Entries() const { return m_Entries; }
    std::string_view Code(const Entry& entry) const { return Text(entry.offset, entry.codeLength); }
    std::string_view Name(const Entry& entry) const { return Text(entry.offset + entry.codeLength, entry.nameLength); }
    std::string_view ShortName(const Entry& entry) const {
        return Text(entry.offset + entry.codeLength + entry.nameLength, entry.shortNameLength);
    }
    std::string_view UpperShortName(const Entry& entry) const {
        return Text(entry.offset + entry.codeLength + entry.nameLength + entry.shortNameLength, entry.shortNameLength);
    }
    std::string_view Initials(const Entry& entry) const {
        return Text(entry.offset + entry.codeLength + entry.nameLength + 2u * entry.shortNameLength,
                    entry.initialsLength);
    }
    std::string_view UpperCode(const Entry& entry) const {
        return Text(entry.offset + entry.codeLength + entry.nameLength + 2u * entry.shortNameLength +
                        entry.initialsLength,
                    entry.upperCodeLength);
    }
    // Where `wanted` first is in `text`, npos when not there, byte by byte as
    // std::string_view::find. NOTE: a plain loop: the texts are a few bytes,
    // where the library's find calls memchr and memcmp for each try.
    static size_t Find(std::string_view text, std::string_view wanted) {
        if (wanted.size() > text.size()) return std::string_view::npos;
        const size_t last = text.size() - wanted.size();
        for (size_t at = 0; at <= last; ++at) {
            size_t matched = 0;
            while (matched < wanted.size() && text[at + matched] == wanted[matched]) ++matched;
            if (matched == wanted.size()) return at;
        }
        return std::string_view::npos;
    }
    // The wizard's key match of an upper-cased typed text against the short name.
    bool MatchesShortName(const Entry& entry, const Typed& typed) const {
        if (!HasBits(entry.shortNameBits, typed)) return false;
        if (Find(UpperShortName(entry), typed.text) != std::string_view::npos) return true;
        return entry.euroAlias && typed.text.size() <= entry.shortNameLength &&
               std::string_view("EUR   ").find(typed.text) != std::string_view::npos;
    }
    // The wizard's code match of an upper-cased typed text.
    bool MatchesCode(const Entry& entry, const Typed& typed) const {
        return HasBits(entry.codeBits, typed) && Find(UpperCode(entry), typed.text) != std::string_view::npos;
    }
    // Where the typed text first is in the entry's initials, npos when not there.
    size_t FindInInitials(const Entry& entry, const Typed& typed) const {
        return HasBits(entry.initialsBits, typed) ? Find(Initials(entry), typed.text) : std::string_view::npos;
    }

private:
    static bool HasBits(uint64_t bits, const Typed& typed) { return (bits & typed.bits) == typed.bits; }
    std::string_view Text(uint32_t offset, uint32_t length) const { return {m_Text.data() + offset, length}; }

    std::string m_Text;
    std::vector<Entry> m_Entries;
    uint64_t m_Version = 0;  // stores' versions start at 1
};
