#pragma once
// The site files of the install folder, written from the universe: the
// exchange list CODE\CODEBOOK.DAT, one CODE\<exchange>.DAT per exchange, the
// daylight-saving table CODE\DST.TXT, NightExchange.ini and the Hong Kong
// goods files (SiteGoods.h). Every line ends with CR LF, as the program's
// readers expect of these Windows text files.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sitegen/SiteUniverse.h"

// One exchange-list line: code in columns 0-3, name in 5-12, id in 14-16.
std::string CodeBookLine(const SiteExchange& exchange);
std::string CodeBookText(const std::vector<SiteExchange>& universe);

// The instrument file's name part: the code without trailing blanks, "WH"
// for an all-blank code.
std::string InstrumentFileName(const SiteExchange& exchange);
// One instrument line: sixteen fields, each followed by a comma.
std::string InstrumentLine(const SiteExchange& exchange, const SiteInstrument& instrument);
std::string InstrumentFileText(const SiteExchange& exchange);

std::string DaylightTableText(const std::vector<DaylightZone>& zones);
std::string NightExchangeText(const std::vector<SiteExchange>& universe);

// Every exchange id followed by ";", as the agent login hands it over.
std::string AllowedMarketList(const std::vector<SiteExchange>& universe);

// The relative path and the bytes of every file the generator writes.
struct SiteFile {
    std::string relativePath;  // with '/'
    std::string bytes;
};
std::vector<SiteFile> SiteFiles(const std::vector<SiteExchange>& universe, const std::vector<DaylightZone>& zones);

// Writes the files under the folder; false when one could not be written.
bool WriteSiteFiles(const std::filesystem::path& folder, const std::vector<SiteFile>& files);
