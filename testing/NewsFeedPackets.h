#pragma once
// The agent server's news packets: news info, news title and category
// change, built with the packet encoder. Each returns the unstuffed packet.
#include <cstdint>
#include <string>
#include <string_view>

// The program's stored form of a plain title (what UnscrambleText reads).
std::string StoredTitleForm(std::string_view plain);
// The news-info text as packed digits: two characters a byte, high first.
std::string PackedNewsDigits(std::string_view text);

// 'N': the news number and the info text ("12" then a 17-character id, say).
std::string NewsInfoPacket(uint16_t number, std::string_view infoText, uint8_t control);
// 'E': a title part ("END" or three digits) of a category and class letter,
// the plain title sent in the feed's chained form of its stored form.
std::string NewsTitlePacket(uint16_t number, std::string_view part, char category, char classKey,
                            std::string_view plainTitle, uint8_t control);
// 'C': a category change of 14 characters (operation, table, key, name of
// 10, flag digit).
std::string CategoryChangePacket(std::string_view change, uint8_t control);
