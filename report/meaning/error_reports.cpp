#include "report/meaning/error_reports.h"

#include <algorithm>
#include <array>
#include <vector>

#include "report/base/text.h"

namespace quelmora {

namespace {

using Names = ParameterNames;

// The signatures of the events that a desk meets most, as Windows shows
// them in Reliability Monitor's technical details of a problem, and as the
// 36 real reports bear out (the module and exception code of APPCRASH, the
// exception's name in CLR20r3's P9, a LiveKernelEvent's code in P1).
constexpr Names kApplicationCrash = {
    "application",    "application_version", "application_timestamp", "module",
    "module_version", "module_timestamp",    "exception_code",        "offset"};
// A buffer overrun: the offset comes before the code, and the exception's
// data follows.
constexpr Names kBufferOverrun = {"application", "application_version", "application_timestamp",
                                  "module",      "module_version",      "module_timestamp",
                                  "offset",      "exception_code",      "exception_data"};
constexpr Names kApplicationHang = {"application", "application_version", "application_timestamp",
                                    "hang_signature", "hang_type"};
// A hang on another process: Reliability Monitor's "Waiting on Application
// Name" and "Version" follow the hang's type.
constexpr Names kCrossProcessHang = {
    "application", "application_version",    "application_timestamp",         "hang_signature",
    "hang_type",   "waiting_on_application", "waiting_on_application_version"};
// A hang that ended by itself: the real reports give the program in P1 to
// P3 and "unknown" in P4 to P7, which are left unnamed.
constexpr Names kTransientHang = {"application", "application_version", "application_timestamp"};
constexpr Names kDotNetCrash = {"application", "application_version", "application_timestamp",
                                "assembly",    "assembly_version",    "assembly_timestamp",
                                "method",      "il_offset",           "exception"};
// A program's own crash record: the product it belongs to in P1, the
// program in P4; the parameters between and after are the program's own.
constexpr Names kOwnCrash = {"product", "", "", "application"};
// A Store app's: its package's full name first and its package-relative
// application id ("praid:App"), then as a desktop program's.
constexpr Names kStoreAppCrash = {
    "package", "package_relative_id", "application_version", "application_timestamp",
    "module",  "module_version",      "module_timestamp",    "exception_code",
    "offset"};
constexpr Names kStoreAppBufferOverrun = {
    "package",        "package_relative_id", "application_version", "application_timestamp",
    "module",         "module_version",      "module_timestamp",    "offset",
    "exception_code", "exception_data"};
constexpr Names kStoreAppHang = {"package",
                                 "package_relative_id",
                                 "application_version",
                                 "application_timestamp",
                                 "hang_signature",
                                 "hang_type"};
constexpr Names kStoreAppCrossProcessHang = {"package",
                                             "package_relative_id",
                                             "application_version",
                                             "application_timestamp",
                                             "hang_signature",
                                             "hang_type",
                                             "waiting_on_package",
                                             "waiting_on_package_relative_id",
                                             "waiting_on_application_version"};
// Windows' diagnosis of a black screen, as the real reports write it: the
// part of Windows that saw it ("DWM"), how the diagnosis was asked for
// ("Hotkey"), and Windows' version; P2 and P3 ("Unknown", "ColorBits") are
// left unnamed.
constexpr Names kBlackScreen = {"component", "", "", "trigger", "os_version"};
// A kernel event or a stop error: its code, its four parameters, then the
// system it happened on.
constexpr Names kKernelEvent = {"code",        "parameter_1", "parameter_2",  "parameter_3",
                                "parameter_4", "os_version",  "service_pack", "product"};

// What a report is about, as a P's place: the program, a package, a code.
enum class Subject : std::uint8_t { kP1, kP1Package, kP4 };

struct EventRow {
  std::string_view event;
  EventKind kind;
  const Names* names;
  Subject subject;
};

// Events by name: what kind of trouble, their parameters' names, and which
// says what the report is about. Other events (updates, telemetry,
// installers) are kOther.
constexpr EventRow kEvents[] = {
    {"APPCRASH", EventKind::kCrash, &kApplicationCrash, Subject::kP1},
    {"BEX", EventKind::kCrash, &kBufferOverrun, Subject::kP1},
    {"BEX64", EventKind::kCrash, &kBufferOverrun, Subject::kP1},
    {"CLR20r3", EventKind::kCrash, &kDotNetCrash, Subject::kP1},
    {"Crash", EventKind::kCrash, &kOwnCrash, Subject::kP4},
    {"MoAppCrash", EventKind::kCrash, &kStoreAppCrash, Subject::kP1Package},
    {"MoBEX", EventKind::kCrash, &kStoreAppBufferOverrun, Subject::kP1Package},
    {"AppHangB1", EventKind::kHang, &kApplicationHang, Subject::kP1},
    {"AppHangXProcB1", EventKind::kHang, &kCrossProcessHang, Subject::kP1},
    {"AppHangTransient", EventKind::kHang, &kTransientHang, Subject::kP1},
    {"MoAppHang", EventKind::kHang, &kStoreAppHang, Subject::kP1Package},
    {"MoAppHangXProc", EventKind::kHang, &kStoreAppCrossProcessHang, Subject::kP1Package},
    // The screen went black, and the user asked Windows to bring it back.
    {"WindowsBlackScreenDiagnosticsV1", EventKind::kHang, &kBlackScreen, Subject::kP1},
    {"LiveKernelEvent", EventKind::kKernel, &kKernelEvent, Subject::kP1},
    {"BlueScreen", EventKind::kKernel, &kKernelEvent, Subject::kP1},
};

const EventRow* RowOf(std::string_view event) {
  for (const EventRow& row : kEvents) {
    if (row.event == event) return &row;
  }
  return nullptr;
}

// The labels of a record but its first line and P1 to P10 in one language,
// as many as it has.
struct RecordLabelsOf {
  std::array<std::string_view, 15> labels;
};

// The labels of a record but its first line and P1 to P10, as the real
// reports write them in each of their languages (the German, Vietnamese and
// Danish ones in English); where a record's lines ran together, it is split
// again at these. The English ones after "Problem signature" are Windows'
// own (its event log's text of the same record): the English real reports
// end their records at P10.
constexpr RecordLabelsOf kRecordLabels[] = {
    // English
    {{"Event Name", "Response", "Cab Id", "Problem signature", "Attached files",
      "These files may be available here", "Analysis symbol", "Rechecking for solution",
      "Report Id", "Report Status", "Hashed bucket", "Cab Guid"}},
    // Spanish
    {{"Nombre de evento", "Respuesta", "Identificador de archivo .cab",
      "Identificador de archivo CAB", "Firma del problema", "Archivos adjuntos",
      "Es posible que estos archivos estén disponibles aquí", "Símbolo de análisis",
      "Nueva búsqueda de una solución", "Id. de informe", "Identificador de informe",
      "Estado del informe", "Depósito con algoritmo hash", "GUID de archivo .cab", "GUID de CAB"}},
    // Russian
    {{"Имя события", "Отклик", "Идентификатор CAB", "Сигнатура проблемы", "Вложенные файлы",
      "Эти файлы можно найти здесь", "Символ анализа", "Повторный поиск решения",
      "Идентификатор отчета", "Состояние отчета", "Хэшированный контейнер",
      "Идентификатор GUID CAB"}},
    // Czech
    {{"Název události", "Reakce", "ID souboru CAB", "Podpis problému", "Připojené soubory",
      "Tyto soubory mohou být k dispozici zde", "Symbol analýzy", "Opětovné hledání řešení",
      "ID hlášení", "Stav hlášení", "Zakódovaný interval", "GUID souboru CAB"}},
    // Chinese (Simplified)
    {{"事件名称", "响应", "Cab ID", "问题签名", "附加文件", "可在此处获取这些文件", "分析符号",
      "重新检查解决方案", "报告 ID", "报告状态", "哈希存储段", "Cab GUID"}},
    // Portuguese
    {{"Nome do Evento", "Resposta", "ID do CAB", "Assinatura do problema", "Arquivos anexados",
      "Esses arquivos talvez estejam disponíveis em", "Símbolo da análise",
      "Verificando novamente se há uma solução", "ID do Relatório", "Status do Relatório",
      "Bucket com hash", "Guid do CAB"}},
    // French (a no-break space before the colon, which is not the label's)
    {{"Nom d’événement", "Réponse", "ID de CAB", "Signature du problème", "Fichiers joints",
      "Ces fichiers sont peut-être disponibles ici", "Symbole d’analyse",
      "Nouvelle recherche de la solution", "ID de rapport", "Statut du rapport",
      "Récipient avec hachage", "GUID CAB"}},
    // Turkish
    {{"Olay Adı", "Yanıt", "Kabin Kimliği", "Sorun imzası", "İliştirilmiş dosyalar",
      "Bu dosyalar burada bulunabilir", "Çözümleme simgesi", "Çözüm için yeniden denetleme",
      "Rapor Kimliği", "Rapor Durumu", "Karma demeti", "Kabin Guid'i"}},
    // Polish
    {{"Nazwa zdarzenia", "Odpowiedź", "Identyfikator pliku CAB", "Podpis problemu",
      "Dołączone pliki", "Te pliki mogą być dostępne tutaj", "Symbol analizy",
      "Ponowne wyszukiwanie rozwiązania", "Identyfikator raportu", "Stan raportu",
      "Wartość skrótu pakietu", "Identyfikator GUID pliku CAB"}},
    // Japanese
    {{"イベント名", "応答", "Cab ID", "問題の署名", "添付ファイル",
      "これらのファイルは次の場所にある可能性があります", "分析記号", "解決策を再確認中",
      "レポート ID", "レポートの状態", "ハッシュされたバケット", "Cab GUID"}},
    // Chinese (Traditional)
    {{"事件名稱", "回應", "Cab 識別碼", "問題簽章", "附加檔案", "這些檔案可能在這裡", "分析符號",
      "重新檢查解決方案", "報告識別碼", "報告狀態", "雜湊化容器", "Cab GUID"}},
    // Korean (its "these files may be available here" has no colon)
    {{"이벤트 이름", "응답", "Cab ID", "문제 서명", "첨부 파일", "분석 기호", "해결 방법 재확인",
      "보고서 ID", "보고서 상태", "해시된 패킷", "Cab Guid"}},
};

// The record labels by their last byte, the longest first: a line is
// looked at colon by colon, and most colons end no label.
class RecordLabelIndex {
 public:
  RecordLabelIndex() {
    for (const RecordLabelsOf& language : kRecordLabels) {
      for (const std::string_view label : language.labels) {
        if (label.empty()) continue;
        by_last_byte_[static_cast<unsigned char>(label.back())].push_back(label);
      }
    }
    for (auto& labels : by_last_byte_) {
      std::stable_sort(labels.begin(), labels.end(),
                       [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    }
  }

  // The size of the longest record label that `text` ends with; 0 for none.
  size_t LongestEnding(std::string_view text) const {
    if (text.empty()) return 0;
    for (const std::string_view label : by_last_byte_[static_cast<unsigned char>(text.back())]) {
      if (text.size() >= label.size() && text.substr(text.size() - label.size()) == label) {
        return label.size();
      }
    }
    return 0;
  }

 private:
  std::array<std::vector<std::string_view>, 256> by_last_byte_;
};

const RecordLabelIndex& RecordLabels() {
  static const RecordLabelIndex index;
  return index;
}

bool StartsRecord(std::string_view text) {
  return text.size() >= 12 && text.substr(0, 7) == "+++ WER" &&
         text.substr(text.size() - 5) == " +++:";
}

// "+++ WER3 +++:" inside a line: where it is, and where it ends.
struct RecordHeader {
  size_t at = std::string_view::npos;
  size_t end = 0;
};

RecordHeader FindRecordHeader(std::string_view text) {
  constexpr std::string_view kStart = "+++ WER";
  constexpr std::string_view kEnd = " +++:";
  for (size_t at = text.find(kStart); at != std::string_view::npos;
       at = text.find(kStart, at + 1)) {
    size_t end = at + kStart.size();
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end > at + kStart.size() && text.substr(end, kEnd.size()) == kEnd) {
      return {at, end + kEnd.size()};
    }
  }
  return {};
}

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// Where a label before the colon at `colon` ends: before the spaces or
// no-break spaces that some languages put before a colon.
size_t LabelEndBefore(std::string_view text, size_t colon) {
  size_t end = colon;
  for (;;) {
    if (end > 0 && text[end - 1] == ' ') {
      --end;
    } else if (end >= kNoBreakSpace.size() &&
               text.substr(end - kNoBreakSpace.size(), kNoBreakSpace.size()) == kNoBreakSpace) {
      end -= kNoBreakSpace.size();
    } else {
      return end;
    }
  }
}

// "P1" to "P10", as the label stands, whatever space or no-break space the
// language puts before the colon.
int ParameterNumber(std::string_view label) {
  if (label.size() < 2 || label[0] != 'P') return 0;
  int number = 0;
  size_t at = 1;
  for (; at < label.size() && at < 3 && IsDigit(label[at]); ++at) {
    number = number * 10 + (label[at] - '0');
  }
  if (LabelEndBefore(label, label.size()) != at) return 0;
  return number >= 1 && number <= 10 ? number : 0;
}

// The parameter whose label "P2" ... "P10" ends at `end`, if it comes after
// the parameter `after`: the size of its label and its number.
struct ParameterLabel {
  size_t size = 0;
  int number = 0;
};

ParameterLabel ParameterEndingAt(std::string_view text, size_t end, int after) {
  for (const size_t size : {size_t{3}, size_t{2}}) {
    if (end < size) continue;
    const int number = ParameterNumber(text.substr(end - size, size));
    if (number > after) return {size, number};
  }
  return {};
}

// The colon that ends a line's label: the first that a path's "C:\" or an
// address's "https:/" does not hold.
size_t LabelColon(std::string_view text) {
  for (size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', at + 1)) {
    if (at + 1 == text.size() || (text[at + 1] != '\\' && text[at + 1] != '/')) return at;
  }
  return std::string_view::npos;
}

// The right-to-left marks and isolates a line in Arabic or Hebrew may end
// with, after its number.
constexpr std::string_view kDirectionMarks[] = {
    "\xE2\x80\x8E", "\xE2\x80\x8F", "\xD8\x9C",     "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC",
    "\xE2\x80\xAD", "\xE2\x80\xAE", "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9"};

// The number a record's first line ends with ("Fault bucket 1921144002397132392,
// type 4"): its place in the line, empty where the line ends otherwise.
std::string_view TrailingNumber(std::string_view text) {
  size_t end = text.size();
  for (bool more = true; more;) {
    more = false;
    while (end > 0 && IsBlankChar(text[end - 1])) {
      --end;
      more = true;
    }
    for (const std::string_view mark : kDirectionMarks) {
      if (end >= mark.size() && text.substr(end - mark.size(), mark.size()) == mark) {
        end -= mark.size();
        more = true;
      }
    }
  }
  size_t at = end;
  while (at > 0 && IsDigit(text[at - 1])) --at;
  return text.substr(at, end - at);
}

// A Store app's package's name: its full name up to the first "_"
// ("Microsoft.WindowsNotepad_11.2407.8.0_x64__8wekyb3d8bbwe"), since a
// package's name cannot hold one.
std::string_view PackageName(std::string_view full_name) {
  return full_name.substr(0, full_name.find('_'));
}

}  // namespace

void ErrorReportReader::BeginRecord(std::string_view name, FactSectionId id,
                                    ReadingWriter& writer) {
  writer.BeginObject(id);
  // Trimmed as every value is: "+++ WER0\t +++:" names "WER0".
  writer.AddFact(id, kRecordLabel, Trim(name));
  in_record_ = true;
  list_open_ = false;
  last_parameter_ = 0;
}

void ErrorReportReader::Line(std::string_view text, FactSectionId id, ReadingWriter& writer) {
  if (text.empty()) {
    list_open_ = false;
    return;
  }
  RecordHeader header = FindRecordHeader(text);
  // A record's line of its own, whatever its name ("+++ WERx +++:").
  if (header.at == std::string_view::npos && StartsRecord(text)) {
    return BeginRecord(text.substr(4, text.size() - 9), id, writer);
  }
  // Records whose line ends were lost: each "+++ WERn +++:" starts one.
  for (; header.at != std::string_view::npos; header = FindRecordHeader(text)) {
    const std::string_view before = Trim(text.substr(0, header.at));
    if (in_record_ && !before.empty()) RecordLine(before, id, writer);
    BeginRecord(text.substr(header.at + 4, header.end - header.at - 9), id, writer);
    text = Trim(text.substr(header.end));
  }
  // The heading before WER0, "Windows Error Reporting:", is no report.
  if (!in_record_ || text.empty()) return;
  RecordLine(text, id, writer);
}

// A label of the table or the next of P1 to P10, ending at a colon, starts
// a fact of its own where it is not the line's start. A label of the table
// must follow the text before it directly, or an empty value ("Analysis
// symbol: Rechecking..."): after a space it may be the end of a longer
// label in a language that the table does not have.
void ErrorReportReader::RecordLine(std::string_view text, FactSectionId id, ReadingWriter& writer) {
  size_t begin = 0;                       // the fact being read
  size_t colon = std::string_view::npos;  // its label's colon, where a label found it
  int parameter = last_parameter_;
  for (size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', at + 1)) {
    const size_t end = LabelEndBefore(text, at);
    size_t start = std::string_view::npos;
    if (const ParameterLabel p = ParameterEndingAt(text, end, parameter); p.number != 0) {
      if (end - p.size < begin || (colon != std::string_view::npos && end - p.size <= colon)) {
        continue;
      }
      start = end - p.size;
      parameter = p.number;
    } else if (const size_t size = RecordLabels().LongestEnding(text.substr(0, end)); size != 0) {
      start = end - size;
      if (start < begin || (colon != std::string_view::npos && start <= colon)) continue;
      if (start > begin && IsBlankChar(text[start - 1])) {
        const std::string_view before = Trim(text.substr(begin, start - begin));
        if (before.empty() || before.back() != ':') continue;
      }
    } else {
      continue;
    }
    if (start > begin) {
      Fact(Trim(text.substr(begin, start - begin)),
           colon == std::string_view::npos ? colon : colon - begin, id, writer);
      begin = start;
    }
    colon = at;
  }
  Fact(text.substr(begin), colon == std::string_view::npos ? colon : colon - begin, id, writer);
}

void ErrorReportReader::Fact(std::string_view text, size_t colon, FactSectionId id,
                             ReadingWriter& writer) {
  if (colon == std::string_view::npos) colon = LabelColon(text);
  if (colon == std::string_view::npos) {
    // A path below "Attached files:", or a line that has no label.
    if (list_open_) return writer.ContinueFact(text, ReadingWriter::Joined::kNotAfterNothing);
    writer.AddFact(id, "", text);
    return;
  }
  const std::string_view label = Trim(text.substr(0, colon));
  const std::string_view value = Trim(text.substr(colon + 1));
  writer.AddFact(id, label, value);
  const int parameter = ParameterNumber(label);
  if (parameter != 0) last_parameter_ = parameter;
  // A label that ends its line may head a list of paths, but for a
  // signature's parameters, which may be empty.
  list_open_ = value.empty() && parameter == 0;
}

// A record is read by its structure, not its words: its first line ends
// with the type's number (the bucket before it is a number, a word or
// nothing), and the event's name is the first label after that line.
ErrorReportFields ErrorReportOf(const ObjectView& record) {
  ErrorReportFields report;
  std::string_view event;
  std::string_view p1_text;
  bool bucket_seen = false;
  const size_t first = !record.empty() && record.Label(0) == kRecordLabel ? 1 : 0;
  if (first == 1) report.record = record[0].value;
  for (size_t i = first; i < record.size(); ++i) {
    const Fact& fact = record[i];
    const std::string_view label = record.Label(i);
    const std::string_view value = record.Value(i);
    if (const int p = ParameterNumber(label); p != 0) {
      report.p[static_cast<size_t>(p - 1)] = fact.value;
      if (p == 1) p1_text = value;
      continue;
    }
    if (i == first) {
      const std::string_view type = TrailingNumber(value);
      if (!type.empty()) {
        bucket_seen = true;
        report.type = {fact.value.at + static_cast<std::uint32_t>(type.data() - value.data()),
                       static_cast<std::uint32_t>(type.size())};
      }
    } else if (bucket_seen && event.empty() && !label.empty()) {
      report.event = fact.value;
      event = value;
    }
  }
  const EventRow* row = RowOf(event);
  if (!row) return report;
  report.kind = row->kind;
  report.names = row->names;
  const Span p1 = report.p[0];
  switch (row->subject) {
    case Subject::kP1:
      report.subject = p1;
      break;
    case Subject::kP1Package:
      report.subject = {p1.at, static_cast<std::uint32_t>(PackageName(p1_text).size())};
      break;
    case Subject::kP4:
      report.subject = report.p[3];
      break;
  }
  return report;
}

std::string DescribeErrorReport(const ErrorReportFields& report, const Reading& reading) {
  std::string words(reading.Text(report.event));
  auto named = [&](std::string_view name) {
    if (!report.names) return std::string_view();
    for (size_t i = 0; i < report.names->size(); ++i) {
      if ((*report.names)[i] == name) return reading.Text(report.p[i]);
    }
    return std::string_view();
  };
  if (const std::string_view subject = reading.Text(report.subject); !subject.empty()) {
    words += " ";
    words += subject;
  }
  if (report.kind != EventKind::kCrash && report.kind != EventKind::kHang) return words;
  if (const std::string_view module = named("module"); !module.empty()) {
    words += " in ";
    words += module;
  }
  if (const std::string_view code = named("exception_code"); !code.empty()) {
    words += " (";
    words += code;
    words += ")";
  } else if (const std::string_view exception = named("exception"); !exception.empty()) {
    words += " (";
    words += exception;
    words += ")";
  }
  return words;
}

}  // namespace quelmora
