#!/usr/bin/env python3
"""Runs report-dump over every real report, and over re-encoded variants of
each, and compares its output byte for byte with an independent reading of
the same rules written here in Python. One report-dump process reads a whole
batch of files (all of them, unless the command line would grow too long),
so that under Wine the check costs one start of Wine, not one per file. The
same process reads the batch again with --json, and the JSON Lines, parsed,
must say what the text says, and hold the facts and the findings that an
independent reading here finds. Files without a byte-order mark are read in the code page that
report-dump chooses by default: UTF-8 when they are, else the one their
"Language:" line names. One report is also read from standard input. With --native, a native report-dump reads the
same batch and must print the same bytes. Without files, report-dump must
fail with the usage status 2.

The inputs and their expected outputs can be made ahead, on a faster
machine than the one that runs report-dump: --prepare-only writes them to
the work folder and stops, --prepared uses what it left there (an emulated
machine would spend minutes on this script's own reading).

Exit status: 0 all equal, 1 a difference, 77 no reports to check.
"""
import argparse
import codecs
import datetime
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys

CP1252_UNASSIGNED = {0x81, 0x8D, 0x8F, 0x90, 0x9D}
BLANK_BYTES = bytes(range(33))
BLANK = "".join(map(chr, range(33)))
# The code pages of the languages a report's "Language:" line may name,
# written out here again from Windows' own table.
LANGUAGE_CODE_PAGES = {
    "Japanese": 932, "Korean": 949, "Thai": 874, "Vietnamese": 1258,
    "Polish": 1250, "Czech": 1250, "Slovak": 1250, "Hungarian": 1250, "Romanian": 1250,
    "Croatian": 1250, "Slovenian": 1250, "Albanian": 1250, "Serbian": 1250, "Bosnian": 1250,
    "Russian": 1251, "Ukrainian": 1251, "Bulgarian": 1251, "Belarusian": 1251, "Kazakh": 1251,
    "Macedonian": 1251, "Greek": 1253, "Turkish": 1254, "Azerbaijani": 1254, "Azeri": 1254,
    "Hebrew": 1255, "Arabic": 1256, "Persian": 1256, "Farsi": 1256, "Urdu": 1256,
    "Estonian": 1257, "Latvian": 1257, "Lithuanian": 1257,
}
FACT_SECTIONS = [  # title, JSON key, one object per device ("usb": a tree, "wer": records)
    ("System Information", "system", False),
    ("DxDiag Notes", "notes", False),
    ("Display Devices", "display_devices", True),
    ("Sound Devices", "sound_devices", True),
    ("Sound Capture Devices", "sound_capture_devices", True),
    ("Video Capture Devices", "video_capture_devices", True),
    ("DirectInput Devices", "directinput_devices", True),
    ("USB Devices", "usb_devices", "usb"),
    ("Disk & DVD/CD-ROM Drives", "drives", True),
    ("System Devices", "system_devices", True),
    ("DirectShow Filters", "directshow_categories", "categories"),
    ("Diagnostics", "error_reports", "wer"),
]
# Where a device's driver date is: its labels, whether it is written month
# first in English whatever the tool, whether it stands in a driver file's
# line ("path, version, date, size"), and the build below which DxDiag 10
# writes it month first.
DATE_LABELS = {
    "display_devices": (["Driver Date/Size"], False, False, 0),
    "sound_devices": (["Date and Size", "Driver Date/Size"], False, False, 0),
    "sound_capture_devices": (["Date and Size", "Driver Date/Size"], False, False, 19041),
    "video_capture_devices": (["DriverDateEnglish"], True, False, 0),
    "usb_devices": (["Driver"], True, True, 0),
    "drives": (["Driver"], True, True, 0),
    "system_devices": (["Driver"], True, True, 0),
}
# How each generation writes its driver dates: "month" first whatever the
# locale, in the "locale", or not known (None).
GENERATION_DATES = {"5.03.": None, "6.00.": "month", "6.01.": "month", "6.02.": "month",
                    "6.03.": "month", "10.00.": "locale"}
SIZE_LABELS = {"drives": ["Free Space", "Total Space"]}
# The error reports' events: what kind, and their parameters' names.
CRASH = ["application", "application_version", "application_timestamp", "module",
         "module_version", "module_timestamp", "exception_code", "offset"]
OVERRUN = ["application", "application_version", "application_timestamp", "module",
           "module_version", "module_timestamp", "offset", "exception_code", "exception_data"]
HANG = ["application", "application_version", "application_timestamp", "hang_signature",
        "hang_type"]
DOTNET = ["application", "application_version", "application_timestamp", "assembly",
          "assembly_version", "assembly_timestamp", "method", "il_offset", "exception"]
KERNEL = ["code", "parameter_1", "parameter_2", "parameter_3", "parameter_4", "os_version",
          "service_pack", "product"]
OWN_CRASH = ["product", "", "", "application"]
XPROC_HANG = HANG + ["waiting_on_application", "waiting_on_application_version"]
STORE = ["package", "package_relative_id", "application_version", "application_timestamp"]
STORE_CRASH = STORE + ["module", "module_version", "module_timestamp", "exception_code", "offset"]
STORE_OVERRUN = STORE + ["module", "module_version", "module_timestamp", "offset",
                         "exception_code", "exception_data"]
STORE_HANG = STORE + ["hang_signature", "hang_type"]
STORE_XPROC_HANG = STORE_HANG + ["waiting_on_package", "waiting_on_package_relative_id",
                                 "waiting_on_application_version"]
EVENTS = {
    "APPCRASH": ("crash", CRASH), "BEX": ("crash", OVERRUN), "BEX64": ("crash", OVERRUN),
    "CLR20r3": ("crash", DOTNET), "Crash": ("crash", OWN_CRASH),
    "MoAppCrash": ("crash", STORE_CRASH), "MoBEX": ("crash", STORE_OVERRUN),
    "AppHangB1": ("hang", HANG), "AppHangXProcB1": ("hang", XPROC_HANG),
    "AppHangTransient": ("hang", HANG[:3]), "MoAppHang": ("hang", STORE_HANG),
    "MoAppHangXProc": ("hang", STORE_XPROC_HANG),
    "WindowsBlackScreenDiagnosticsV1": ("hang", ["component", "", "", "trigger", "os_version"]),
    "LiveKernelEvent": ("kernel", KERNEL), "BlueScreen": ("kernel", KERNEL),
}
# An error record's labels after its first line, but P1 to P10, as the real
# reports write them, by language; a record whose lines ran together is cut
# again at these. English after "Problem signature" as Windows' event log
# writes the same record.
RECORD_LABELS = {
    "en": ["Event Name", "Response", "Cab Id", "Problem signature", "Attached files",
           "These files may be available here", "Analysis symbol", "Rechecking for solution",
           "Report Id", "Report Status", "Hashed bucket", "Cab Guid"],
    "es": ["Nombre de evento", "Respuesta", "Identificador de archivo .cab",
           "Identificador de archivo CAB", "Firma del problema", "Archivos adjuntos",
           "Es posible que estos archivos estén disponibles aquí", "Símbolo de análisis",
           "Nueva búsqueda de una solución", "Id. de informe", "Identificador de informe",
           "Estado del informe", "Depósito con algoritmo hash", "GUID de archivo .cab",
           "GUID de CAB"],
    "ru": ["Имя события", "Отклик", "Идентификатор CAB", "Сигнатура проблемы",
           "Вложенные файлы", "Эти файлы можно найти здесь", "Символ анализа",
           "Повторный поиск решения", "Идентификатор отчета", "Состояние отчета",
           "Хэшированный контейнер", "Идентификатор GUID CAB"],
    "cs": ["Název události", "Reakce", "ID souboru CAB", "Podpis problému", "Připojené soubory",
           "Tyto soubory mohou být k dispozici zde", "Symbol analýzy",
           "Opětovné hledání řešení", "ID hlášení", "Stav hlášení", "Zakódovaný interval",
           "GUID souboru CAB"],
    "zh-cn": ["事件名称", "响应", "Cab ID", "问题签名", "附加文件", "可在此处获取这些文件",
              "分析符号", "重新检查解决方案", "报告 ID", "报告状态", "哈希存储段", "Cab GUID"],
    "pt": ["Nome do Evento", "Resposta", "ID do CAB", "Assinatura do problema",
           "Arquivos anexados", "Esses arquivos talvez estejam disponíveis em",
           "Símbolo da análise", "Verificando novamente se há uma solução", "ID do Relatório",
           "Status do Relatório", "Bucket com hash", "Guid do CAB"],
    "fr": ["Nom d\u2019événement", "Réponse", "ID de CAB", "Signature du problème",
           "Fichiers joints", "Ces fichiers sont peut-être disponibles ici",
           "Symbole d\u2019analyse", "Nouvelle recherche de la solution", "ID de rapport",
           "Statut du rapport", "Récipient avec hachage", "GUID CAB"],
    "tr": ["Olay Adı", "Yanıt", "Kabin Kimliği", "Sorun imzası", "İliştirilmiş dosyalar",
           "Bu dosyalar burada bulunabilir", "Çözümleme simgesi", "Çözüm için yeniden denetleme",
           "Rapor Kimliği", "Rapor Durumu", "Karma demeti", "Kabin Guid'i"],
    "pl": ["Nazwa zdarzenia", "Odpowiedź", "Identyfikator pliku CAB", "Podpis problemu",
           "Dołączone pliki", "Te pliki mogą być dostępne tutaj", "Symbol analizy",
           "Ponowne wyszukiwanie rozwiązania", "Identyfikator raportu", "Stan raportu",
           "Wartość skrótu pakietu", "Identyfikator GUID pliku CAB"],
    "ja": ["イベント名", "応答", "Cab ID", "問題の署名", "添付ファイル",
           "これらのファイルは次の場所にある可能性があります", "分析記号", "解決策を再確認中",
           "レポート ID", "レポートの状態", "ハッシュされたバケット", "Cab GUID"],
    "zh-tw": ["事件名稱", "回應", "Cab 識別碼", "問題簽章", "附加檔案", "這些檔案可能在這裡",
              "分析符號", "重新檢查解決方案", "報告識別碼", "報告狀態", "雜湊化容器", "Cab GUID"],
    "ko": ["이벤트 이름", "응답", "Cab ID", "문제 서명", "첨부 파일", "분석 기호",
           "해결 방법 재확인", "보고서 ID", "보고서 상태", "해시된 패킷", "Cab Guid"],
}
RECORD_LABEL_AHEAD = re.compile(
    "(?=(" + "|".join(re.escape(label) for label in sorted(
        {label for labels in RECORD_LABELS.values() for label in labels}, key=len, reverse=True))
    + ")[ \u00a0]*:)")
RECORD_HEADER = re.compile(r"\+\+\+ WER\d+ \+\+\+:")
# What may follow the type's number at the end of a record's first line.
AFTER_TYPE = "[\x00-\x20\u200e\u200f\u061c\u202a-\u202e\u2066-\u2069]*"
# The sections of a whole report, in order, as the diagnostic tool writes
# them; how the last ones end; and the section each generation reaches.
REPORT_TITLES = [
    "System Information", "DxDiag Notes", "DirectX Debug Levels", "Display Devices",
    "MCDM Devices", "Sound Devices", "Sound Capture Devices", "DirectMusic",
    "Video Capture Devices", "DirectInput Devices", "USB Devices", "Gameport Devices",
    "PS/2 Devices", "DirectPlay Service Providers", "DirectPlay Adapters",
    "DirectPlay Voice Codecs", "DirectPlay Lobbyable Apps", "Disk & DVD/CD-ROM Drives",
    "System Devices", "DirectX Components", "DirectShow Filters",
    "Preferred DirectShow Filters", "Media Foundation File Versions",
    "Media Foundation Transforms", "Media Foundation Enabled Hardware Categories",
    "Media Foundation Byte Stream Handlers", "Media Foundation Scheme Handlers",
    "Preferred Media Foundation Transforms", "Disabled Media Foundation Transforms",
    "Disabled Media Sources", "EVR Power Information", "Diagnostics",
]
SECTION_ENDS = {  # title: (a line that starts the last block, what a later line starts with)
    "DirectShow Filters": ("Audio Renderers:", ("",)),
    "EVR Power Information": ("PowerFlags:", ("Decode Power Usage:",)),
    "Diagnostics": ("+++ WER9 +++", ("No Data", "P10")),
}
# Per generation: the section every whole report reaches, the one most
# write after it (a report without it may be cut), and whether the ends
# above are the generation's (Windows XP's are not known).
GENERATIONS = {"5.03.": ("DirectShow Filters", None, False),
               "6.00.": ("DirectShow Filters", None, True),
               "6.01.": ("EVR Power Information", None, True),
               "6.02.": ("EVR Power Information", None, True),
               "6.03.": ("EVR Power Information", "Diagnostics", True),
               "10.00.": ("EVR Power Information", "Diagnostics", True)}
SYSTEM_LABELS = {
    "Time of this report", "Machine name", "Operating System", "Language",
    "System Manufacturer", "System Model", "BIOS", "Processor", "Memory", "Page File",
    "Windows Dir", "DirectX Version", "DxDiag Version", "DX Setup Parameters",
}
SECTIONS = [  # title, offset, stop prefix, numbered
    ("DirectX Debug Levels", 2, "-", False),
    ("DirectInput Devices", 2, "-", False),
    ("DirectShow Filters", 4, "", True),
    ("Video Compressors:", 1, "", True),
    ("Audio Compressors:", 1, "", True),
]


def decode_ansi(data):
    out = []
    for b in data:
        out.append(chr(b) if b in CP1252_UNASSIGNED else bytes([b]).decode("cp1252"))
    return "".join(out)


def language_code_page(value):
    name = value.split("(Regional Setting")[0].strip()
    base, _, qualifier = name.partition(" (")
    if base == "Chinese":
        traditional = any(w in qualifier for w in ("Traditional", "Taiwan", "Hong Kong", "Macao"))
        return 950 if traditional else 936
    if "Cyrillic" in qualifier and base in ("Serbian", "Bosnian", "Azerbaijani", "Azeri"):
        return 1251
    return LANGUAGE_CODE_PAGES.get(base, 1252)


def valid_utf8_with_high_bytes(data):
    try:
        data.decode("utf-8")
    except UnicodeDecodeError as e:
        # A sequence cut short by the end of the bytes still counts as valid,
        # but only whole sequences as high bytes.
        if not (e.reason == "unexpected end of data" and e.end == len(data)):
            return False
        data = data[:e.start]
    return any(b >= 0x80 for b in data)


def auto_codec(data):
    """The codec that --code-page auto reads unmarked bytes in; None: system."""
    if valid_utf8_with_high_bytes(data):
        return "utf-8"
    for line in data.replace(b"\r", b"\n").split(b"\n"):
        text = line.lstrip(BLANK_BYTES + b">")
        if text.startswith(b"Language:"):
            return "cp%d" % language_code_page(text[9:].decode("latin-1"))
    return None


def decode_as(data, auto=False):
    """The text, and the code page it was read in with why, as --json says them."""
    if data.startswith(b"\xef\xbb\xbf"):
        text, read_as = data[3:].decode("utf-8", errors="replace"), ("utf-8", "byte_order_mark")
    elif data.startswith(b"\xff\xfe"):
        body = data[2:]
        text = body[: len(body) // 2 * 2].decode("utf-16-le", errors="surrogatepass")
        read_as = ("utf-16", "byte_order_mark")
    elif data.startswith(b"\xfe\xff"):
        body = data[2:]
        text = body[: len(body) // 2 * 2].decode("utf-16-be", errors="surrogatepass")
        read_as = ("utf-16", "byte_order_mark")
    else:
        data = data.split(b"\0", 1)[0]
        codec = auto_codec(data) if auto else None
        if codec is None:
            read_as = ("1252", "system")
        elif codec == "utf-8":
            read_as = ("utf-8", "valid_utf8")
        else:
            read_as = (codec[2:], "language_line")
        if codec in (None, "cp1252"):
            text = decode_ansi(data)
        else:
            text = data.decode(codec, errors="replace")
    return text.split("\0", 1)[0], read_as


def decode(data, auto=False):
    return decode_as(data, auto)[0]


def split_lines(text):
    lines, current, i = [], [], 0
    while i < len(text):
        c = text[i]
        if c in "\r\n":
            lines.append("".join(current))
            current = []
            i += 2 if text[i : i + 2] == "\r\n" else 1
        else:
            current.append(c)
            i += 1
    if text and text[-1] not in "\r\n":
        lines.append("".join(current))
    return lines


def trim(s):
    a, b = 0, len(s)
    while a < b and ord(s[a]) <= 32:
        a += 1
    while b > a and ord(s[b - 1]) <= 32:
        b -= 1
    return s[a:b]


def numbered(lines):
    out, n = [], 0
    for line in lines:
        if line == "":
            out.append("")
            continue
        n += 1
        if "," not in line:
            out.append(f"{n}. {line}")
            continue
        head, rest = line.split(",", 1)
        out.append(f"{n}. {head}")
        saved = rest
        for _ in range(3):
            if "," in rest:
                rest = rest.split(",", 1)[1]
        if rest == "" and saved != "":
            rest = saved
        if rest == "," and saved != "":
            rest = saved
        rest = rest.replace(",,", ",")
        if rest.endswith(","):
            rest = rest[:-1]
        out += [rest, ""]
    return out


def interpret(lines):
    version, memos = "", [[] for _ in SECTIONS]
    for i, raw in enumerate(lines):
        cur = trim(raw)
        if version:
            for s, (title, offset, stop, is_numbered) in enumerate(SECTIONS):
                if memos[s]:
                    continue
                out = []
                if cur == title:
                    for line in lines[i + offset :]:
                        if (line.startswith(stop) if stop else trim(line) == ""):
                            break
                        out.append(trim(line.replace("  ", " ").replace("  ", " ")))
                if is_numbered:
                    out = numbered(out)
                while out and trim(out[-1]) == "":
                    out.pop()
                memos[s] = out
        elif cur.startswith("DirectX Version:"):
            value = trim(cur[16:])
            p = value.find("(")
            if p > 0:
                value = trim(value[:p])
            version = value
    return version, memos


def is_dash_line(line):
    text = trim(line)
    return text != "" and text.strip("-") == ""


def fact_sections(lines):
    """(title, body lines) of every section: a title stands right after a
    line of dashes and is closed by another within the next two lines, and
    those closing dashes open no other title; its body runs to the next
    title's opening dashes, dash lines left out."""
    found, i = [], 0
    while i + 2 < len(lines):
        title = trim(lines[i + 1])
        closes = [] if not is_dash_line(lines[i]) or title == "" or is_dash_line(title) else [
            c for c in (i + 2, i + 3) if c < len(lines) and is_dash_line(lines[c])]
        if closes:
            found.append((i, title, closes[0] + 1))
            i = closes[0]
        i += 1
    sections = []
    for k, (opening, title, body) in enumerate(found):
        end = found[k + 1][0] if k + 1 < len(found) else len(lines)
        sections.append((title, [line for line in lines[body:end] if not is_dash_line(line)]))
    return sections


def add_fact(obj, label, value):
    if label not in obj:
        obj[label] = value
        return label
    prefix = f"{label} #" if label else "#"
    n = 2
    while f"{prefix}{n}" in obj:
        n += 1
    key = f"{prefix}{n}"
    obj[key] = value
    return key


def read_usb(body):
    """The USB tree: an object per device, "name" and "depth" first."""
    objects, obj = [], None
    for line in body:
        at = levels = 0
        while at < len(line) and line[at] == "|":
            levels, at = levels + 1, at + 1
            if at < len(line) and line[at] == " ":
                at += 1
        rest = line[at:]
        for sign, depth in (("+-+", levels + 1), ("+", levels)):
            if rest.startswith(sign) and (len(rest) == len(sign) or rest[len(sign)] == " "):
                obj = {}
                objects.append(obj)
                add_fact(obj, "name", trim(rest[len(sign):]))
                add_fact(obj, "depth", str(depth))
                break
        else:
            text = trim(rest)
            if not text:
                continue
            if obj is None:
                obj = {}
                objects.append(obj)
            if ":" in text:
                label, value = text.split(":", 1)
                add_fact(obj, trim(label), trim(value))
            else:
                add_fact(obj, "", text)
    return objects


def p_number(label):
    m = re.fullmatch(r"P(\d{1,2})[ \u00a0]*", label)
    return int(m.group(1)) if m and 1 <= int(m.group(1)) <= 10 else 0


def label_colon(text):
    return next((i for i, c in enumerate(text)
                 if c == ":" and (i + 1 == len(text) or text[i + 1] not in "\\/")), -1)


def glued_pieces(text, last_p):
    """A record's line cut where its labels ran together: at a P1 to P10
    after the last one, and at a label of RECORD_LABELS that follows the
    text before it directly or an empty value. Each piece with the place
    of its label's colon, or -1 where it is read as a line of its own."""
    starts = {}  # colon: the start of the longest record label ending at it
    for m in RECORD_LABEL_AHEAD.finditer(text):
        colon = text.index(":", m.start() + len(m.group(1)))
        starts[colon] = min(starts.get(colon, m.start()), m.start())
    pieces, begin, own_colon = [], 0, -1
    for colon in (i for i, c in enumerate(text) if c == ":"):
        before = text[:colon].rstrip(" \u00a0")
        m = re.search(r"P(\d{1,2})$", before)
        if m and 1 <= int(m.group(1)) <= 10 and int(m.group(1)) > last_p:
            start = m.start()
            if start < begin or (own_colon >= 0 and start <= own_colon):
                continue
            last_p = int(m.group(1))
        elif colon in starts:
            start = starts[colon]
            if start < begin or (own_colon >= 0 and start <= own_colon):
                continue
            if start > begin and ord(text[start - 1]) <= 32 and \
                    not trim(text[begin:start]).endswith(":"):
                continue
        else:
            continue
        if start > begin:
            pieces.append((trim(text[begin:start]), own_colon - begin if own_colon >= 0 else -1))
            begin = start
        own_colon = colon
    pieces.append((text[begin:], own_colon - begin if own_colon >= 0 else -1))
    return pieces


def read_error_reports(body):
    """One object per "+++ WERn +++" record, "record" first; a label that
    ends its line takes the paths below it; a line whose record's lines ran
    together is cut again at each record, label and parameter."""
    objects, obj, last, list_open, last_p = [], None, None, False, 0

    def begin(name):
        nonlocal obj, list_open, last_p
        obj = {}
        objects.append(obj)
        add_fact(obj, "record", trim(name))
        list_open, last_p = False, 0

    def piece(text, colon):
        nonlocal last, list_open, last_p
        if colon < 0:
            colon = label_colon(text)
        if colon < 0:
            if list_open:
                obj[last] = text if obj[last] == "" else obj[last] + "\n" + text
            else:
                last = add_fact(obj, "", text)
            return
        label, value = trim(text[:colon]), trim(text[colon + 1:])
        last = add_fact(obj, label, value)
        if p_number(label):
            last_p = p_number(label)
        list_open = value == "" and not p_number(label)

    for line in body:
        text = trim(line)
        if not text:
            list_open = False
            continue
        if not RECORD_HEADER.search(text) and len(text) >= 12 and text.startswith("+++ WER") \
                and text.endswith(" +++:"):
            begin(text[4:-5])
            continue
        while (m := RECORD_HEADER.search(text)):
            if obj is not None and trim(text[:m.start()]):
                for part, colon in glued_pieces(trim(text[:m.start()]), last_p):
                    piece(part, colon)
            begin(m.group(0)[4:-5])
            text = trim(text[m.end():])
        if obj is None or not text:
            continue
        for part, colon in glued_pieces(text, last_p):
            piece(part, colon)
    return objects


def read_categories(body):
    """DirectShow's categories: a heading that ends with a colon and has no
    comma, then its entries, one a line, a name and fields split at commas;
    an indented line continues a name that has no fields yet."""
    categories, raw, open_name = [], [], False
    for line in body:
        text = trim(line)
        if not text:
            open_name = False
            continue
        if "," not in text and text.endswith(":"):
            categories.append({"category": trim(text[:-1]), "entries": []})
            raw.append([])
            open_name = False
            continue
        if not categories:
            categories.append({"category": "", "entries": []})
            raw.append([])
        if open_name and ord(line[0]) <= 32:
            raw[-1][-1] += "\n" + text
        else:
            raw[-1].append(text)
        open_name = "," not in text
    for category, entries in zip(categories, raw):
        for entry in entries:
            name, *fields = entry.split(",")
            category["entries"].append({"name": name, "fields": fields})
    return categories


def read_facts(lines):
    facts = {key: ({} if not devices else []) for _, key, devices in FACT_SECTIONS}
    by_title = {title: (key, devices) for title, key, devices in FACT_SECTIONS}
    for title, body in fact_sections(lines):
        if title not in by_title:
            continue
        key, devices = by_title[title]
        if devices == "usb":
            facts[key] += read_usb(body)
            continue
        if devices == "wer":
            facts[key] += read_error_reports(body)
            continue
        if devices == "categories":
            facts[key] += read_categories(body)
            continue
        objects = facts[key] if devices else None
        obj = None if devices else facts[key]
        last_key, last_colon = None, None
        for line in body:
            if trim(line) == "":
                last_key = None
                if devices:
                    obj = None
                continue
            if obj is None:
                obj = {}
                objects.append(obj)
            colon = line.find(":")
            indent = len(line) - len(line.lstrip("".join(map(chr, range(33)))))
            if last_key is not None and (colon < 0 or (last_colon is not None and indent > last_colon)):
                obj[last_key] += "\n" + trim(line)
                continue
            if colon < 0:
                last_key, last_colon = add_fact(obj, "", trim(line)), None
            else:
                last_key = add_fact(obj, trim(line[:colon]), trim(line[colon + 1:]))
                last_colon = colon
    return facts


# The forms of a driver's date: an optional weekday (a word without
# digits), then three numbers between one separator, spaces allowed after
# it and a point after the last when it is a point; or a year, a month and a
# day, each with its mark.
DATE_START = re.compile(r"(?:[^\d\x00-\x20]+[\x00-\x20]+)?")
PLAIN_DATE = re.compile(r"(\d{1,4})([/.-]) *(\d{1,4})\2 *(\d{1,4})")
MARKED_DATE = re.compile("(\\d{1,4})[\u5e74\ub144] *(\\d{1,4})[\u6708\uc6d4] *(\\d{1,4})[\u65e5\uc77c]")
DATE_END = re.compile(r"(?=[\x00-\x20,]|$)")


def written_date(value):
    """(fields, digits, separator) of a value's first word, or None."""
    text = trim(value)
    at = DATE_START.match(text).end()
    m = MARKED_DATE.match(text, at)
    marked = m is not None
    if not marked:
        m = PLAIN_DATE.match(text, at)
        if not m:
            return None
    numbers = [m.group(1), m.group(2 if marked else 3), m.group(3 if marked else 4)]
    separator = "" if marked else m.group(2)
    end = m.end()
    if separator == "." and text[end:end + 1] == ".":
        end += 1
    if not DATE_END.match(text, end):
        return None
    digits = [len(n) for n in numbers]
    year_first = digits[0] == 4 and digits[1] <= 2 and digits[2] <= 2
    year_last = digits[0] <= 2 and digits[1] <= 2 and digits[2] in (2, 4)
    if not (year_first or (year_last and not marked)):
        return None
    return [int(n) for n in numbers], digits, separator


def iso_date(year, month, day):
    try:
        return datetime.date(year, month, day).isoformat()
    except ValueError:
        return ""


def iso_of(date, day_first):
    fields, digits, _ = date
    if digits[0] == 4:
        return iso_date(*fields)
    year = fields[2] if digits[2] == 4 else (2000 + fields[2] if fields[2] < 30 else 1900 + fields[2])
    return iso_date(year, fields[0], fields[1]) if not day_first else iso_date(year, fields[1], fields[0])


def date_value(device, labels, in_file_line):
    value = next((device[label] for label in labels if label in device), "")
    if in_file_line:
        parts = value.rsplit(",", 2)
        return parts[1] if len(parts) == 3 else ""
    return value


def tool_build(version):
    m = re.match(r"[^.]*\.[^.]*\.(\d*)", version)
    digits = m.group(1) if m else ""
    return int(digits) if 0 < len(digits) <= 9 else 0


def date_writings(facts):
    """Each dated section's writing in this report: "month" first, in the
    "locale" (whose order the sections written in it share), or its "own"."""
    version = trim(facts["system"].get("DxDiag Version", ""))
    generation = next((w for start, w in GENERATION_DATES.items() if version.startswith(start)),
                      "unknown")
    writings = {}
    for key, (_, english, _, month_before) in DATE_LABELS.items():
        if english or generation == "month":
            writings[key] = "month"
        elif generation == "locale":
            build = tool_build(version)
            writings[key] = "month" if build and build < month_before else "locale"
        else:
            writings[key] = "own"
    return writings


def with_own_keys(facts, time):
    """The facts with the keys report-dump adds of its own: driver dates
    where the report settles them (never after the report's own time),
    sizes in GB, the error reports' keys."""
    writings = date_writings(facts)
    group = {key: ("locale" if w == "locale" else key) for key, w in writings.items()}
    orders = {}  # (group, separator): the orders its dates show
    for key, (labels, _, in_file_line, _) in DATE_LABELS.items():
        for device in facts[key]:
            date = written_date(date_value(device, labels, in_file_line))
            if not date or date[1][0] == 4:
                continue
            seen = orders.setdefault((group[key], date[2]),
                                     {"month"} if writings[key] == "month" else set())
            if date[0][0] > 12:
                seen.add("day")
            elif date[0][1] > 12:
                seen.add("month")
    report_day = time[:10] if time else ""
    out = dict(facts)
    for key, (labels, _, in_file_line, _) in DATE_LABELS.items():
        devices = []
        for device in facts[key]:
            device = dict(device)
            date = written_date(date_value(device, labels, in_file_line))
            iso = ""
            if date and date[1][0] == 4:
                iso = iso_of(date, False)
            elif date:
                seen = orders.get((group[key], date[2]),
                                  {"month"} if writings[key] == "month" else set())
                if len(seen) == 1:
                    iso = iso_of(date, "day" in seen)
            if iso and (not report_day or iso <= report_day):
                device["driver_date"] = iso
            devices.append(device)
        out[key] = devices
    for key, labels in SIZE_LABELS.items():
        devices = []
        for device in out[key]:
            device = dict(device)
            for label in labels:
                m = re.fullmatch(r"(\d{1,15}(?:\.\d+)?) (MB|GB|TB)", trim(device.get(label, "")))
                if m and len(m.group(1)) <= 15:
                    gb = float(m.group(1)) * {"MB": 1 / 1024, "GB": 1, "TB": 1024}[m.group(2)]
                    device[label.lower().replace(" ", "_") + "_gb"] = (
                        float(m.group(1)) if m.group(2) == "GB" else round(gb, 1))
            devices.append(device)
        out[key] = devices
    out["display_devices"] = [dict(d, **display_numbers(d)) for d in out["display_devices"]]
    out["usb_devices"] = [{k: (int(v) if k == "depth" else v) for k, v in d.items()}
                          for d in out["usb_devices"]]
    out["error_reports"] = [error_report_keys(r) for r in facts["error_reports"]]
    return out


def megabytes(value):
    m = re.fullmatch(r"([0-9]{1,15}) ?MB( .*)?", trim(value), re.DOTALL)
    return int(m.group(1)) if m else None


def display_numbers(device):
    """A display device's typed keys: its driver's version without the
    language in brackets, its dedicated memory in MB, its PCI ids."""
    own = {}
    version = trim(device.get("Driver Version", ""))
    if version.endswith(")"):
        version = trim(version[:version.rfind("(")]) if "(" in version else ""
    if re.fullmatch(r"[0-9]([0-9.]*[0-9])?", version):
        own["driver_version"] = version
    memory = megabytes(device.get("Dedicated Memory", ""))
    if memory is not None:
        own["dedicated_memory_mb"] = memory
    for label, key in (("Vendor ID", "vendor_id"), ("Device ID", "device_id")):
        m = re.fullmatch(r"0[xX]([0-9A-Fa-f]{1,8})", trim(device.get(label, "")))
        if m:
            own[key] = int(m.group(1), 16)
    return own


def system_numbers(version, facts):
    """The DirectX version's number and the memory in MB, where they read as such."""
    own = {}
    m = re.match(r"DirectX ([0-9]{1,3})(?![0-9])", version)
    if m:
        own["directx_version"] = int(m.group(1))
    memory = megabytes(facts["system"].get("Memory", ""))
    if memory is not None:
        own["memory_mb"] = memory
    return own


def error_report_keys(record):
    """The keys of our own: the type is the number the record's first line
    ends with, the event the first label after that line."""
    items = list(record.items())
    has_record = bool(items) and items[0][0] == "record"
    own = dict(items[:1]) if has_record else {}
    lines = items[1:] if has_record else items
    p, event, kind_type = [""] * 10, "", None
    for i, (label, value) in enumerate(lines):
        n = p_number(label)
        if n:
            p[n - 1] = value
        elif i == 0:
            m = re.search(r"(\d+)" + AFTER_TYPE + "$", value)
            kind_type = m.group(1) if m else None
        elif kind_type is not None and not event and label:
            event = value
    if event:
        kind, names = EVENTS.get(event, ("other", []))
        own.update({"event": event, "type": kind_type, "kind": kind, "p": p})
        if names:
            own["parameters"] = {name: p[i] for i, name in enumerate(names) if name}
    own.update(lines)
    return own


def report_time(facts):
    m = re.fullmatch(r"(\d{1,2})/(\d{1,2})/(\d{4}),\s*(\d{1,2}):(\d{1,2}):(\d{1,2})",
                     trim(facts["system"].get("Time of this report", "")))
    if not m:
        return None
    day = iso_date(int(m.group(3)), int(m.group(1)), int(m.group(2)))
    h, mi, sec = int(m.group(4)), int(m.group(5)), int(m.group(6))
    if not day or h > 23 or mi > 59 or sec > 60:
        return None
    return f"{day}T{h:02d}:{mi:02d}:{sec:02d}"


# The findings, found again here from the facts above: each rule as
# docs/findings.md states it, and the sentence it says.
FINDING_SENTENCES = {
    "no-display-driver": ("problem", "{about}: {what}, so games and 3D programs cannot use the "
                          "graphics card; install the graphics driver from the maker of the card "
                          "or of the computer."),
    "acceleration-off": ("problem", "{about} has DirectX acceleration off ({what}), so games and "
                         "3D programs run slowly or not at all; install or repair the graphics "
                         "driver, and check that acceleration is not turned off."),
    "gpu-reset": ("problem", "The display driver stopped responding and Windows reset it {times} "
                  "({what}); update the graphics driver, and should it go on, have the card's "
                  "cooling and power supply checked."),
    "blue-screen": ("problem", "Windows stopped with a blue screen ({about}) {times}; the memory "
                    "dump that the error report names tells which driver caused it."),
    "crash-in-display-driver": ("problem", "{about} crashed {times} in {what}, a file of the "
                                "graphics driver; update or reinstall the graphics driver."),
    "tool-crashed-before": ("warning", "The DirectX Diagnostic Tool crashed the last time it ran "
                            "({what}), and may have left that part out of this report; run "
                            "dxdiag /dontskip to have it read again."),
    "tool-found-problems": ("warning", "The DirectX Diagnostic Tool noted on its {about}: {what}"),
    "old-display-driver": ("warning", "{about} has a driver from {what}, more than two years "
                           "before this report; install the current driver from the maker of the "
                           "card or of the computer."),
    "disk-nearly-full": ("warning", "Drive {about} has only {what} free; free some space on it, "
                         "as Windows and programs need room to update and run."),
    "low-feature-level": ("warning", "{about} supports DirectX feature levels up to {what} only, "
                          "below the 11_0 that most games for DirectX 11 and 12 need."),
    "repeated-crash": ("warning", "{about} crashed or stopped responding {times} ({what}); "
                       "reinstall or update it, and should it go on, update the graphics driver."),
    "unsigned-driver": ("note", "The driver of {about} is not signed by Microsoft (WHQL Logo'd: "
                        "No); should the device misbehave, install a signed driver from its "
                        "maker."),
    "virtual-display": ("note", "{about} is a virtual or remote display ({what}), so a game shown "
                        "on it may not run as on the graphics card itself."),
    "hybrid-graphics": ("note", "This computer has integrated and discrete graphics: {what}; "
                        "Windows' graphics settings choose which one runs each program."),
}
BASIC_DISPLAY_DRIVERS = ("microsoft basic display adapter", "microsoft basic render driver",
                         "standard vga graphics adapter")
ASCII_LOWER = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz")


def ascii_lower(text):
    return text.translate(ASCII_LOWER)


def one_line(text):
    return trim(text).replace("\n", " ").replace("\r", " ")


def word_starts(text, word):
    """Whether a word of `text` starts with `word`, in any ASCII case."""
    low = ascii_lower(text)
    return any(low.startswith(word, at) and (at == 0 or not (low[at - 1].isascii() and
                                                               low[at - 1].isalnum()))
               for at in range(len(low)))


def listed(counts):
    if len(counts) == 1:
        return next(iter(counts))
    return ", ".join(f"{what} \u00d7{n}" for what, n in counts.items())


def device_names(devices, label, kind):
    return [one_line(d.get(label, "")) or f"{kind} {i + 1}" for i, d in enumerate(devices)]


def driver_files(device):
    """The last parts of the paths of a display device's "Driver Name", in
    lower case."""
    files = []
    for path in device.get("Driver Name", "").split(","):
        name = re.split(r"[\\/]", trim(path))[-1]
        if name not in ("", "<>", "Unknown", "n/a"):
            files.append(ascii_lower(name))
    return files


def findings_of(facts, time):
    """[{key, level, about, says}] of a report's facts with their own keys."""
    found = []

    def add(key, about, what="", times=0):
        level, says = FINDING_SENTENCES[key]
        says = says.replace("{about}", about).replace("{what}", what).replace(
            "{times}", "once" if times == 1 else f"{times} times")
        finding = {"key": key, "level": level, "about": about, "says": says}
        if finding not in found:
            found.append(finding)

    displays, system = facts["display_devices"], facts["system"]
    names = device_names(displays, "Card name", "display device")
    records = [r for r in facts["error_reports"] if "event" in r]

    def param(record, name):
        return trim(record.get("parameters", {}).get(name, ""))

    for device, name in zip(displays, names):
        card = trim(device.get("Card name", ""))
        if ascii_lower(card) in BASIC_DISPLAY_DRIVERS:
            add("no-display-driver", name, "Windows' own basic driver runs it instead of its maker's")
        elif not card and not trim(device.get("Driver Name", "")) and not trim(
                device.get("Driver Version", "")):
            add("no-display-driver", name, "the report names no card and no driver for it")
    for device, name in zip(displays, names):
        off = [f"{label} {trim(device.get(label, ''))}"
               for label in ("DDraw Status", "D3D Status", "AGP Status")
               if trim(device.get(label, "")) == "Disabled" or
               (trim(device.get(label, "")) == "Not Available" and label != "AGP Status")]
        if off:
            add("acceleration-off", name, ", ".join(off))
    resets = {}
    for r in records:
        if r["event"] == "LiveKernelEvent" and param(r, "code") in ("141", "117"):
            resets[param(r, "code")] = resets.get(param(r, "code"), 0) + 1
    if resets:
        add("gpu-reset", "display driver", "LiveKernelEvent " + listed(resets), sum(resets.values()))
    stops = {}
    for r in records:
        if r["event"] == "BlueScreen":
            stops[param(r, "code")] = stops.get(param(r, "code"), 0) + 1
    for code, n in stops.items():
        add("blue-screen", f"bug check {code}" if code else "bug check", "", n)
    files = [(f, name) for device, name in zip(displays, names) for f in driver_files(device)]
    crashes = {}
    for r in records:
        module = param(r, "module")
        if r["kind"] != "crash" or not module:
            continue
        low = ascii_lower(module)
        card = next((n for f, n in files if f == low or f + ".dll" == low), None)
        if card is not None:
            what = (param(r, "application") or "a program", f"{module} ({card})")
            crashes[what] = crashes.get(what, 0) + 1
    for (program, what), n in crashes.items():
        add("crash-in-display-driver", program, what, n)
    previously = trim(system.get("DxDiag Previously", ""))
    if ascii_lower(previously).startswith("crashed"):
        where = previously.split(". ", 1)[0]
        add("tool-crashed-before", "DirectX Diagnostic Tool",
            one_line(where[:-1] if where.endswith(".") else where))
    for label, value in facts["notes"].items():
        if one_line(value) not in ("", "No problems found."):
            add("tool-found-problems", one_line(label) or "DxDiag Notes", one_line(value))
    if time:
        now = tuple(int(x) for x in time[:10].split("-"))
        for device, name in zip(displays, names):
            if "driver_date" in device:
                y, m, d = (int(x) for x in device["driver_date"].split("-"))
                if (y + 2, m, d) < now:
                    add("old-display-driver", name, device["driver_date"])
    folder = trim(system.get("Windows Dir", ""))
    windows = folder[:2] if len(folder) >= 2 and folder[1] == ":" and folder[0].isascii() and \
        folder[0].isalnum() else ""
    drive_names = device_names(facts["drives"], "Drive", "drive")
    for drive, name in zip(facts["drives"], drive_names):
        if "free_space_gb" not in drive or "total_space_gb" not in drive:
            continue
        free, total = drive["free_space_gb"], drive["total_space_gb"]
        on_windows = windows and ascii_lower(trim(drive.get("Drive", ""))) == ascii_lower(windows)
        if total > 0 and (free * 10 < total or (on_windows and free < 5)):
            add("disk-nearly-full", name, one_line(drive.get("Free Space", "")) + " of " +
                one_line(drive.get("Total Space", "")))
    for device, name in zip(displays, names):
        best, written = -1, ""
        for level in trim(device.get("Feature Levels", "")).split(","):
            m = re.fullmatch(r"(\d{1,2})[_.](\d{1,2})", trim(level))
            if m and int(m.group(1)) * 100 + int(m.group(2)) > best:
                best, written = int(m.group(1)) * 100 + int(m.group(2)), trim(level)
        if 0 <= best < 1100:
            add("low-feature-level", name, written)
    programs = {}
    for r in records:
        # The program a crash or hang is about: its "application", or a
        # Store app's package by its name (before the first "_").
        program = param(r, "application") or param(r, "package").split("_")[0]
        if r["kind"] in ("crash", "hang") and program:
            events = programs.setdefault(program, {})
            events[trim(r["event"])] = events.get(trim(r["event"]), 0) + 1
    for program, events in programs.items():
        if sum(events.values()) >= 3:
            add("repeated-crash", program, listed(events), sum(events.values()))
    sounds = facts["sound_devices"]
    for devices, kind_names in ((displays, names),
                                (sounds, device_names(sounds, "Description", "sound device"))):
        for device, name in zip(devices, kind_names):
            if trim(device.get("WHQL Logo'd", "")) == "No":
                add("unsigned-driver", name)
    model = one_line(system.get("System Model", ""))
    for device, name in zip(displays, names):
        said = lambda label: (word_starts(trim(device.get(label, "")), "virtual") or
                              word_starts(trim(device.get(label, "")), "remote"))
        if said("Card name"):
            add("virtual-display", name, "by its name")
        elif said("Manufacturer"):
            add("virtual-display", name, "by its maker's name")
        elif "wudfrd.sys" in driver_files(device):
            add("virtual-display", name, "by its driver, which runs in user mode (wudfrd.sys)")
        elif word_starts(model, "virtual"):
            add("virtual-display", name, "System Model: " + model)
    cards = {}
    for device, name in zip(displays, names):
        kind = trim(device.get("Hybrid Graphics GPU", ""))
        if kind in ("Integrated", "Discrete"):
            monitors = cards.setdefault((name, kind), [])
            monitor = one_line(device.get("Monitor Id", ""))
            if monitor and monitor not in monitors:
                monitors.append(monitor)
    if {kind for _, kind in cards} == {"Integrated", "Discrete"}:
        about = " and ".join(name for name, kind in cards if kind == "Discrete")
        what = " and ".join(f"{name} ({kind.lower()}, drives {', '.join(m) or 'no monitor'})"
                            for (name, kind), m in cards.items())
        add("hybrid-graphics", about, what)
    order = {"problem": 0, "warning": 1, "note": 2}
    return sorted(found, key=lambda f: order[f["level"]])


def line_kinds(lines):
    """Each line's kind: "title", "extra" (between a title and its closing
    dashes), "dashes", or "body"; and the titles as (line, title)."""
    kinds = ["dashes" if is_dash_line(line) else "body" for line in lines]
    titles, i = [], 0
    while i + 2 < len(lines):
        title = trim(lines[i + 1])
        closes = [] if not is_dash_line(lines[i]) or title == "" or is_dash_line(title) else [
            c for c in (i + 2, i + 3) if c < len(lines) and is_dash_line(lines[c])]
        if closes:
            titles.append((i, title))
            kinds[i + 1] = "title"
            if closes[0] == i + 3:
                kinds[i + 2] = "extra"
            i = closes[0]
        i += 1
    return kinds, titles


def quote_prefix(lines):
    """The quote mark every line with text starts with, or ""."""
    first = next((line for line in lines if trim(line) != ""), None)
    if first is None:
        return ""
    i = 0
    while i < len(first) and i < 4 and first[i] == " ":
        i += 1
    if i == len(first) or first[i] != ">":
        return ""
    while i < len(first) and first[i] == ">":
        i += 1
        if i < len(first) and first[i] == " ":
            i += 1
    prefix = first[:i]
    for line in lines:
        if trim(line) == "" or line.startswith(prefix) or line.rstrip(BLANK) == prefix.rstrip(BLANK):
            continue
        return ""
    return prefix


def unquoted(lines, prefix):
    out = []
    for line in lines:
        if trim(line) == "":
            out.append(line)
        elif line.startswith(prefix):
            out.append(line[len(prefix):])
        else:
            out.append("")
    return out


def partial_of(lines, unended):
    """Why a report's lines are not a whole report ("" when they are), None
    when they are no report at all, or ("", why) for a report that may be
    cut."""
    kinds, titles = line_kinds(lines)
    body = [(i, trim(line)) for i, line in enumerate(lines)
            if kinds[i] == "body" and trim(line) != ""]
    labels = [(i, trim(text.split(":", 1)[0])) for i, text in body if ":" in text]
    system_line = any(label in SYSTEM_LABELS for _, label in labels)
    if not titles and not system_line:
        return None
    names = [title for _, title in titles]
    has_system = "System Information" in names
    has_devices = any(t in names for t in ("Display Devices", "Sound Devices",
                                           "Sound Capture Devices"))
    fragment = "this looks like part of a report: "
    if not has_system and not has_devices:
        return fragment + "it has no System Information and no device section"
    if not has_system:
        return fragment + "it has no System Information"
    if not has_devices:
        return fragment + "it has no device section"
    last_line, last = titles[-1]
    after = [(i, text) for i, text in body if i > last_line]
    if not after:
        return f'the report ends with the title "{last}" and nothing below it'
    texts = [(i, trim(line)) for i, line in enumerate(lines) if trim(line) != ""]
    # A title whose closing dashes never came: the lines with text end with
    # dashes and a section's title below them.
    if (len(texts) >= 2 and kinds[texts[-1][0]] == "body" and kinds[texts[-2][0]] == "dashes"
            and texts[-1][1] in REPORT_TITLES):
        return f'the report ends with the title "{texts[-1][1]}" and nothing below it'
    if texts and kinds[texts[-1][0]] == "dashes":
        return f'the report ends with a line of dashes after "{last}"; the next section is missing'
    version = next((trim(text.split(":", 1)[1]) for i, text in body
                    if ":" in text and trim(text.split(":", 1)[0]) == "DxDiag Version"), "")
    start = next((start for start in GENERATIONS if version.startswith(start)), None)
    rows = [REPORT_TITLES.index(t) for t in names if t in REPORT_TITLES]
    if start:
        reached, usual, ends_known = GENERATIONS[start]
        if not rows or max(rows) < REPORT_TITLES.index(reached):
            return f'the report ends inside "{last}"; the sections after it are missing'
    ended = True
    if last in SECTION_ENDS:
        block, ends = SECTION_ENDS[last]
        started = ended = False
        for _, text in after:
            if started and (ends[0] == "" or any(text.startswith(e) for e in ends)):
                ended = True
            if text.startswith(block):
                started = True
        ended = started and ended
    if not ended and (not start or ends_known):
        return f'the report ends inside "{last}", before that section\'s end'
    if unended:
        return "the last line is cut: the file ends without a line end"
    # Whole as far as the rules see; where they cannot see, it may be cut.
    if not start:
        if not version:
            return ("", "it does not say which DxDiag wrote it, so its last section is not known")
        return ("", "its DxDiag version is not one whose last section is known")
    generation = start[:-1]
    if usual and max(rows) < REPORT_TITLES.index(usual):
        return ("", f'it ends without "{usual}", which most DxDiag {generation} reports write '
                    f'after "{reached}"')
    if not ended:
        return ("", f'it ends inside "{last}", whose end in DxDiag {generation} reports is not known')
    return ""


def is_first_title(title):
    """"System Information", or that title with other text glued to it
    that is no word of it ("[code]System Information", "System
    Information 23")."""
    at = title.find("System Information")
    if at < 0:
        return False
    end = at + len("System Information")
    return ((at == 0 or not title[at - 1].isascii() or not title[at - 1].isalpha()) and
            (end == len(title) or not title[end].isascii() or not title[end].isalpha()))


# How a report was read where it did not arrive as the tool wrote it: the
# note's key in "read_as" and its words after "read as: ", in their order.
READ_NOTES = [
    ("text_before", "with text before the report, which is not part of it"),
]


def read_notes(report, first):
    """The notes of a report's reading that these inputs can have: text
    before a report that starts with "System Information" (only the first
    of a text has lines before its first title)."""
    _, titles = line_kinds(report)
    notes = []
    if first and titles and is_first_title(titles[0][1]):
        opening, title = titles[0]
        if title != "System Information" or any(trim(line) for line in report[:opening]):
            notes.append("text_before")
    return notes


def split_reports(lines):
    """The lines of each report: a "System Information" title after another
    title starts the next."""
    _, titles = line_kinds(lines)
    starts = [0]
    seen_title = False
    for opening, title in titles:
        if title == "System Information" and seen_title:
            starts.append(opening)
            seen_title = False
        seen_title = True
    return [lines[a:b] for a, b in zip(starts, starts[1:] + [len(lines)])]


def reference_dump(data):
    """What report-dump prints for `data` as text, and what its JSON holds
    besides the text: each report's facts, verdict and code page."""
    text, read_as = decode_as(data, auto=True)
    lines = split_lines(text)
    prefix = quote_prefix(lines)
    if prefix:
        lines = unquoted(lines, prefix)
    unended = text != "" and text[-1] not in "\r\n" and trim(lines[-1]) != ""
    reports = split_reports(lines)
    out, extra = [], []
    for k, report in enumerate(reports):
        version, memos = interpret(report)
        if not version:
            memos = [[] for _ in SECTIONS]
        partial = partial_of(report, unended and k == len(reports) - 1) if text else ""
        partial, may_be_cut = partial if isinstance(partial, tuple) else (partial, "")
        if len(reports) > 1:
            out.append(f"position: {k + 1} of {len(reports)}")
        out.append("result: " + ("ok" if version else "error"))
        if partial:
            out.append("partial: " + partial)
        if may_be_cut:
            out.append("may be cut: " + may_be_cut)
        if prefix:
            out.append(f'quoted: every line started with "{prefix}"')
        notes = read_notes(report, k == 0) if partial is not None else []
        out += ["read as: " + words for key, words in READ_NOTES if key in notes]
        out.append("version: " + version)
        for s, memo in enumerate(memos):
            out.append(f"memo{s + 1}: {len(memo)}")
            out += memo
        report_facts = read_facts(report)
        time = report_time(report_facts)
        own = with_own_keys(report_facts, time)
        extra.append({"facts": own, "time": time, "findings": findings_of(own, time),
                      "numbers": system_numbers(version, report_facts),
                      "partial": partial or None, "may_be_cut": may_be_cut or None,
                      "quoted": prefix or None, "read_as": read_as if text else None,
                      "notes": notes or None,
                      "report": partial is not None})
    text_out = "".join(line + "\n" for line in out)
    return encode_utf8(text_out), extra[0] if len(extra) == 1 else extra


def json_safe_raw(facts):
    """The facts with lone surrogates as U+FFFD, in their own shape."""
    if isinstance(facts, str):
        return encode_utf8(facts).decode("utf-8")
    if isinstance(facts, dict):
        return {encode_utf8(k).decode("utf-8"): json_safe_raw(v) for k, v in facts.items()}
    if isinstance(facts, list):
        return [json_safe_raw(item) for item in facts]
    return facts


def json_safe(facts):
    """The facts as JSON gives them back: lone surrogates became U+FFFD."""
    def fix(text):
        return encode_utf8(text).decode("utf-8")
    if isinstance(facts, dict):
        return [(fix(k), fix(v) if isinstance(v, str) else json_safe(v))
                for k, v in facts.items()]
    if isinstance(facts, list):
        return [json_safe(item) if not isinstance(item, str) else fix(item) for item in facts]
    return facts


def _each_as_replacement(error):
    return "\ufffd".encode("utf-8") * (error.end - error.start), error.end


codecs.register_error("quelmora-replacement", _each_as_replacement)


def encode_utf8(text):
    # Lone surrogates are written as U+FFFD, one each; pairs were joined on
    # decoding. The encoder does the loop: one over the characters here took
    # 5 s of the check's 7 here, and minutes in the emulated 32-bit machine.
    return text.encode("utf-8", errors="quelmora-replacement")


def variants(name, data):
    """Re-encodings that must read the same way, plus truncations."""
    text = decode(data, auto=True)
    yield name, data
    yield name + ".utf16le", b"\xff\xfe" + text.encode("utf-16-le", errors="surrogatepass")
    yield name + ".utf16be", b"\xfe\xff" + text.encode("utf-16-be", errors="surrogatepass")
    yield name + ".utf8mark", b"\xef\xbb\xbf" + text.encode("utf-8", errors="surrogatepass")
    lines = split_lines(text)
    crlf = "".join(line + "\r\n" for line in lines)
    yield name + ".cr", b"\xff\xfe" + crlf.replace("\r\n", "\r").encode("utf-16-le", "surrogatepass")
    ends = ["\r\n", "\n", "\r"]
    mixed = "".join(line + ends[i % 3] for i, line in enumerate(lines))
    yield name + ".mixed", b"\xef\xbb\xbf" + mixed.encode("utf-8", errors="surrogatepass")
    yield name + ".half", data[: len(data) // 2]
    quoted = "".join("> " + line + "\r\n" for line in lines)
    yield name + ".quoted", b"\xef\xbb\xbf" + quoted.encode("utf-8", errors="surrogatepass")
    utf16 = b"\xff\xfe" + text.encode("utf-16-le", errors="surrogatepass")
    yield name + ".utf16odd", utf16[: (len(utf16) // 3) | 1]


# Windows takes command lines of up to 32,767 characters; stay well below.
COMMAND_LINE_LIMIT = 24000


def batches(names, fixed_length):
    batch, length = [], fixed_length
    for name in names:
        if batch and length + len(name) + 3 > COMMAND_LINE_LIMIT:
            yield batch
            batch, length = [], fixed_length
        batch.append(name)
        length += len(name) + 3
    if batch:
        yield batch


VERDICT_LINES = (b"partial: ", b"may be cut: ", b"quoted: ", b"read as: ")


def split_outputs(output):
    """Splits report-dump's output for several files into {name: bytes}."""
    parts, lines, i = {}, output.split(b"\n"), 0
    while i < len(lines) and lines[i].startswith(b"file: "):
        name, start = lines[i][6:].decode("utf-8", "replace"), i + 1
        i += 2  # the file line, result
        while i < len(lines) and lines[i].startswith(VERDICT_LINES):
            i += 1
        i += 1  # version
        for _ in SECTIONS:
            if i >= len(lines):
                break
            count = lines[i].split(b": ", 1)[-1]
            i += 1 + (int(count) if count.isdigit() else 0)
        parts[name] = b"".join(line + b"\n" for line in lines[start:i])
    return parts


def parse_dump(text):
    """One file's text output as (ok, version, [five lists of lines])."""
    lines = text.decode("utf-8").split("\n")
    ok = lines[0] == "result: ok"
    i = 1
    while lines[i].startswith(("partial: ", "may be cut: ", "quoted: ", "read as: ")):
        i += 1
    version = lines[i][len("version: "):]
    lists, i = [], i + 1
    for _ in SECTIONS:
        count = int(lines[i].split(": ", 1)[1])
        lists.append(lines[i + 1 : i + 1 + count])
        i += 1 + count
    return ok, version, lists


JSON_LISTS = ["debug_levels", "input_devices", "directshow_filters", "video_compressors",
              "audio_compressors"]
JSON_FACTS = [key for _, key, _ in FACT_SECTIONS]


def ordered(value):
    """A parsed JSON value with its objects' members in order, as lists."""
    if isinstance(value, dict):
        return [(k, ordered(v)) for k, v in value.items()]
    if isinstance(value, list):
        return [ordered(item) for item in value]
    return value


def json_differences(names, texts, json_output, facts):
    """Where the JSON lines, parsed, differ from the text output of the same files."""
    problems = []
    lines = json_output.decode("utf-8").split("\n")
    if lines[-1] != "":
        problems.append("the JSON output does not end with a line end")
    lines = lines[:-1]
    if len(lines) != len(names):
        return problems + [f"{len(lines)} JSON lines for {len(names)} files"]
    for name, line in zip(names, lines):
        record = json.loads(line)
        ok, version, lists = parse_dump(texts[name])
        want = facts[name]
        numbers = want["numbers"]
        keys = (["file", "result"] + ([] if ok else ["reason"]) +
                (["partial"] if want["partial"] else []) +
                (["may_be_cut"] if want["may_be_cut"] else []) +
                (["quoted"] if want["quoted"] else []) +
                (["read_as"] if want["notes"] else []) +
                ["version"] + (["directx_version"] if "directx_version" in numbers else []) +
                JSON_LISTS + JSON_FACTS + (["report_time"] if want["time"] else []) +
                (["memory_mb"] if "memory_mb" in numbers else []) +
                ["findings"] + (["code_page", "code_page_from"] if want["read_as"] else []))
        if list(record) != keys:
            problems.append(f"JSON KEYS DIFFER: {name}: {list(record)}")
            continue
        got = (record["file"], record["result"] == "ok", record["version"],
               [record[key] for key in JSON_LISTS])
        if got != (name, ok, version, lists):
            problems.append(f"JSON DIFFERS: {name}")
        if {k: record[k] for k in numbers} != numbers:
            problems.append(f"JSON NUMBERS DIFFER: {name}")
        if record.get("report_time") != want["time"]:
            problems.append(f"JSON REPORT TIME DIFFERS: {name}")
        if (record.get("partial") != want["partial"] or record.get("quoted") != want["quoted"]
                or record.get("may_be_cut") != want["may_be_cut"]
                or record.get("read_as") != want["notes"]):
            problems.append(f"JSON VERDICT DIFFERS: {name}")
        if want["read_as"] and [record["code_page"], record["code_page_from"]] != list(
                want["read_as"]):
            problems.append(f"JSON CODE PAGE DIFFERS: {name}")
        if not ok and want["report"] is False and not record["reason"].startswith(
                "the file is not a report"):
            problems.append(f"JSON REASON DIFFERS: {name}: {record['reason']}")
        want_facts = json_safe(want["facts"])
        got_facts = [(key, ordered(record[key])) for key in JSON_FACTS]
        if got_facts != want_facts:
            problems.append(f"JSON FACTS DIFFER: {name}")
        if ordered(record["findings"]) != json_safe(want["findings"]):
            problems.append(f"JSON FINDINGS DIFFER: {name}")
    return problems


def expected_output(names, wants):
    if len(names) == 1:
        return wants[names[0]]
    return b"".join(b"file: " + n.encode() + b"\n" + wants[n] for n in names)


def run_batch(command, names, work):
    return subprocess.run(command + names, capture_output=True, cwd=work)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--reports", required=True)
    ap.add_argument("--fixtures")
    ap.add_argument("--work", required=True)
    ap.add_argument("--native", help="a native report-dump whose output must match as well")
    ap.add_argument("--prepare-only", action="store_true",
                    help="write the inputs and expected outputs to the work folder, run nothing")
    ap.add_argument("--prepared", action="store_true",
                    help="use the inputs and expected outputs that --prepare-only wrote")
    ap.add_argument("command", nargs="*")
    args = ap.parse_args()
    if not args.command and not args.prepare_only:
        ap.error("no report-dump command")
    work = pathlib.Path(args.work)
    expected = work / "expected"
    if args.prepared:
        if not expected.is_dir():
            print(f"no inputs prepared in {work} (--prepare-only)")
            return 1
        wants = {p.name: p.read_bytes() for p in sorted(expected.iterdir())}
        if not wants:
            print(f"no reports were prepared in {work}: skipped")
            return 77
        facts = json.loads((work / "expected-facts.json").read_text(encoding="utf-8"))
        return check(args, work, wants, facts)

    inputs = []
    reports = pathlib.Path(args.reports)
    if reports.is_dir():
        inputs += sorted(p for p in reports.iterdir() if p.suffix == ".txt")
    if not inputs:
        if args.prepare_only:  # prepared: nothing to check
            shutil.rmtree(work, ignore_errors=True)
            expected.mkdir(parents=True)
        print(f"no reports in {reports}: skipped")
        return 77
    if args.fixtures:
        inputs += sorted(pathlib.Path(args.fixtures).glob("*.txt"))

    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    wants, facts = {}, {}
    for path in inputs:
        for name, data in variants(path.name, path.read_bytes()):
            (work / name).write_bytes(data)
            wants[name], facts[name] = reference_dump(data)
    if args.prepare_only:
        expected.mkdir()
        for name, want in wants.items():
            (expected / name).write_bytes(want)
        # Lone surrogates cannot be stored as JSON text: kept as JSON gives them.
        (work / "expected-facts.json").write_text(
            json.dumps({n: json_safe_raw(f) for n, f in facts.items()}), encoding="utf-8")
        print(f"{len(wants)} inputs prepared in {work}")
        return 0
    return check(args, work, wants, facts)


def check(args, work, wants, facts):
    """Runs report-dump over the inputs in `work` against their expected outputs."""
    failures = 0
    usage = subprocess.run(args.command, capture_output=True, cwd=work)
    if usage.returncode != 2 or usage.stdout:
        failures += 1
        print(f"NO USAGE ERROR without files (exit {usage.returncode})")

    # Relative names, run in the work folder: short command lines, so that
    # one process reads a whole batch (Wine maps the folder to a drive).
    names = list(wants)
    fixed = sum(len(part) + 3 for part in args.command)
    for batch in batches(names, fixed):
        got = run_batch(args.command, batch, work)
        want = expected_output(batch, wants)
        want_status = 0 if all(wants[n].startswith(b"result: ok") for n in batch) else 1
        if got.returncode != want_status:
            failures += 1
            print(f"EXIT STATUS {got.returncode}, expected {want_status}, for {len(batch)} files")
        if got.stdout != want:
            parts = split_outputs(got.stdout) if len(batch) > 1 else {batch[0]: got.stdout}
            for name in batch:
                if parts.get(name) != wants[name]:
                    failures += 1
                    print(f"DIFFERS: {name}")
                    (work / (name + ".got")).write_bytes(parts.get(name, b""))
                    (work / (name + ".want")).write_bytes(wants[name])
        # The same files as JSON Lines must say what the text says.
        texts = split_outputs(got.stdout) if len(batch) > 1 else {batch[0]: got.stdout}
        as_json = run_batch(args.command + ["--json", "--"], batch, work)
        if as_json.returncode != got.returncode:
            failures += 1
            print(f"JSON EXIT STATUS {as_json.returncode}, text {got.returncode}")
        if set(texts) == set(batch):
            for problem in json_differences(batch, texts, as_json.stdout, facts):
                failures += 1
                print(problem)
        if args.native:
            native = run_batch([args.native], batch, work)
            if native.stdout != got.stdout or native.returncode != got.returncode:
                failures += 1
                print(f"NATIVE DIFFERS on a batch of {len(batch)} files")
            native_json = run_batch([args.native, "--json", "--"], batch, work)
            if native_json.stdout != as_json.stdout:
                failures += 1
                print(f"NATIVE JSON DIFFERS on a batch of {len(batch)} files")
    # A report on standard input reads as the same file does.
    for name in names[:1]:
        piped = subprocess.run(args.command + ["-"], input=(work / name).read_bytes(),
                               capture_output=True, cwd=work)
        if piped.stdout != wants[name]:
            failures += 1
            print(f"STANDARD INPUT DIFFERS: {name}")
    for name in names:
        if not (work / (name + ".got")).exists():
            (work / name).unlink()
    print(f"{len(names)} inputs checked in {len(list(batches(names, fixed)))} runs, "
          f"{failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
