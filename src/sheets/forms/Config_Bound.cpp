/*
 * Drives an editable grid over one database table, with columns worked out at run time.
 * Monta_Definicao joins the table's schema with the captions, mask codes and tags of
 * DIC_CAMPOS_LISTA, and the mask code of a column then decides which keys it takes, how its text
 * is judged and how it is shown. Lista_Bound keeps the stored rows in m_linhas and at most one row
 * being typed in m_valoresPendentes. Configura must run first; after it a typed cell goes through
 * setData, Digita and Critica_Celula into the pending row, and Confirma_Linha completes that row
 * and hands it to Grava. The parent keys are read from the global current records, so those must
 * be set before a list is configured or a row written.
 */
#include "Config_Bound.h"

#include "foundation/Banco.h"
#include "foundation/Criticas.h"
#include "foundation/Formularios.h"
#include "foundation/Geral.h"
#include "foundation/Mascara.h"
#include "foundation/User_Types_Public.h"
#include "foundation/VarPublica.h"
#include "platform/MessageService.h"
#include "platform/RecordSourceModel.h"
#include "platform/RuntimeError.h"
#include "platform/Schema.h"
#include "platform/TransactionScope.h"
#include "sheets/model/Campo_Entrega.h"
#include "sheets/model/Config_Fichas.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace Config_Bound {

namespace {

// These columns are handled by name: N holds the row number that Renumera_Linhas writes, a "0" in
// In_Lider_64 bars deletion on sheet 65, and Co_Pais_N is looked up from Co_Pais when a row is
// confirmed.
const QString Campo_N = QStringLiteral("N");
const QString Lider = QStringLiteral("In_Lider_64");
const QString Ordem_Pais = QStringLiteral("Co_Pais_N");
const QString Pais = QStringLiteral("Co_Pais");
const QString Texto_Excede_Total = QStringLiteral("Operação excede a capacidade de cálculo no Total.");
// A value or a column total beyond the declaration's range: no line to name.
const QString Codigo_Fora_Da_Faixa = QStringLiteral("001455");
const QString Texto_Sem_Pai = QStringLiteral("Não há linha corrente na ficha de origem desta lista: a linha não foi gravada.");

// These columns tie a row to its parent records. Their values come from Valor_Chave and not from
// typing, so they are hidden in the grid.
const QStringList &Campos_Chave()
{
    static const QStringList c{QStringLiteral("In_Declaracao"), QStringLiteral("In_Ficha"),
                               QStringLiteral("In_Seq_Estabelecimento"), QStringLiteral("In_Seq_Ent_Sai"),
                               QStringLiteral("In_Seq_Pai")};
    return c;
}

bool Campo_Chave(const QString &campo)
{
    return Campos_Chave().contains(campo, Qt::CaseInsensitive);
}

// These fields get no data column, but Recarrega still reads them into each row because it walks
// the table's fields, not the grid's columns. N gets its own "Ordem" column in Monta_Definicao.
bool Sem_Coluna(const QString &campo)
{
    return campo.compare(Campo_N, Qt::CaseInsensitive) == 0 || campo.compare(Lider, Qt::CaseInsensitive) == 0
        || campo.compare(Ordem_Pais, Qt::CaseInsensitive) == 0;
}

// The rules by sheet look at the first two characters alone, so sheets that share them behave
// alike.
QString Prefixo(const QString &ficha)
{
    return ficha.trimmed().left(2);
}

// The size of a field as the original's types declare it: a text its length,
// a number its bytes.
int Tamanho_Campo(const QString &tipo)
{
    // "TEXT(14)" gives 14. A TEXT without a length does not match and falls through to 0 at the
    // end.
    static const QRegularExpression texto(QStringLiteral("^\\s*TEXT\\s*\\((\\d+)\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = texto.match(tipo);
    if (m.hasMatch())
        return m.captured(1).toInt();
    const QString t = tipo.trimmed().toUpper();
    if (t.startsWith(u"BYTE") || t.startsWith(u"BOOLEAN"))
        return 1;
    if (t.startsWith(u"INTEGER"))
        return 2;
    if (t.startsWith(u"LONG") || t.startsWith(u"SINGLE"))
        return 4;
    if (t.startsWith(u"DOUBLE") || t.startsWith(u"DATETIME"))
        return 8;
    return 0;
}

// Columns of these types hold amounts: Recarrega reads them through Campo_Entrega, which can mark
// them damaged, and Grava stores a blank one as 0.
bool Campo_Valor(const QString &tipo)
{
    const QString t = tipo.trimmed().toUpper();
    return t.startsWith(u"DOUBLE") || t.startsWith(u"SINGLE");
}

// Grava stores a blank in a column of these types as NULL, unlike a blank amount, which becomes 0.
bool Campo_Inteiro(const QString &tipo)
{
    const QString t = tipo.trimmed().toUpper();
    return t.startsWith(u"LONG") || t.startsWith(u"INTEGER") || t.startsWith(u"BYTE");
}

// The AutoNumber key: the column declared INTEGER PRIMARY KEY.
QString Autonumero(const QSqlDatabase &db, const QString &tabelaSegura)
{
    QSqlQuery q(db);
    // A table name cannot be a bound value, so it goes into the text and must already have passed
    // through Schema::tabelaSegura.
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabelaSegura)))
        return QString();
    // In each row of table_info, value 1 is the column's name, 2 its declared type and 5 its place
    // in the primary key, which is 0 for a column outside it.
    while (q.next())
        if (q.value(5).toInt() == 1 && q.value(2).toString().trimmed().compare(u"INTEGER", Qt::CaseInsensitive) == 0)
            return q.value(1).toString();
    return QString();
}

// An empty answer means the sheet has no total: Soma_Total_Lista then gives zero and
// Monta_Definicao leaves colunaTotal at -1.
QString Campo_Total_Da_Ficha(const QString &ficha)
{
    const QString p = Prefixo(ficha);
    if (p == u"23" || p == u"25")
        return QStringLiteral("Va_Remet_Desti_Mercad_Insumos");
    if (p == u"24" || p == u"26")
        return QStringLiteral("Va_Mercadoria_Insumo");
    if (p == u"65")
        return QStringLiteral("Va_Receita_Participante");
    return QString();
}

// The kind a mask code gives a column: alignment, most characters typed and
// the width when the caption declares none.
void Aplica_Tipo(Coluna_Bound &c, int tamanho)
{
    // The width starts as the field's size and a mask code may replace it. It is applied at the
    // end, and only when the caption declared no width of its own.
    int largura = tamanho;
    switch (c.codigo) {
    case 18:
        c.alinhamento = Alinhamento::Centro, c.entrada = tamanho, largura = 14;
        break;
    case 19:
    case -1:
        c.alinhamento = Alinhamento::Centro, c.entrada = tamanho, largura = 18;
        break;
    case 32:
        c.alinhamento = Alinhamento::Centro, c.entrada = tamanho, largura = 1;
        break;
    case -2:
        c.alinhamento = Alinhamento::Esquerda, c.entrada = 40;
        break;
    case -3:
        c.alinhamento = Alinhamento::Esquerda, c.entrada = 60;
        break;
    default:
        // A positive code takes its measures from the mask. With "###,##0.00" the width is 10
        // characters, but 9 can be typed, because Mascara_Entrada drops the grouping comma.
        if (c.codigo > 0) {
            const QString mascara = Mascara(c.codigo);
            c.alinhamento = Alinhamento::Direita;
            c.entrada = int(Mascara_Entrada(mascara).size());
            largura = int(mascara.size());
        } else {
            c.alinhamento = Alinhamento::Esquerda, c.entrada = tamanho;
        }
    }
    if (c.largura <= 0)
        c.largura = largura;
}

// The number an amount's text in a row stores: the regional reading, or the
// digits of a stored number no amount can hold (Valor::textoDeDouble) as they
// were read, so that a write puts back what it did not change; 0 for any
// other text.
double Quantia_Do_Texto(const QString &texto)
{
    Valor v;
    if (Valor::tentaLer(texto, v) == ::Mascara::Leitura::Numero)
        return v.paraDouble();
    bool ok = false;
    const double d = QString(texto).replace(u',', u'.').trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

// A row's damaged stored amount (a text no amount reads, "N", or a value
// beyond an amount, "L") is marked beside it, under a key no field has: its
// cell shows it as it stands, and a write of the row leaves it as stored
// until it is typed over.
QString Marca_Danificado(const QString &campo)
{
    return QStringLiteral("\x01") + campo;
}

bool Danificado(const Registro &linha, const QString &campo)
{
    return linha.contains(Marca_Danificado(campo));
}

// A row without the mark yields an empty string here, so a sound amount answers false just as one
// marked "L" does.
bool Danificado_Nao_Numero(const Registro &linha, const QString &campo)
{
    return linha.value(Marca_Danificado(campo)) == u"N";
}

bool Numero(const QString &texto, Valor &v)
{
    return Valor::tentaLer(texto, v) == ::Mascara::Leitura::Numero;
}

bool Preenchida(const QString &texto)
{
    return !texto.trimmed().isEmpty();
}

// "0,00" counts as not filled, while a text that is no number, such as a name, counts as filled.
bool Preenchida_Nao_Zero(const QString &texto)
{
    if (!Preenchida(texto))
        return false;
    Valor v;
    return !Numero(texto.trimmed(), v) || v != Valor();
}

}

// The text goes as it stands into ORDER BY, so it must name real columns of the sheet's table.
// Configura adds the autonumber after it to settle ties.
QString Ordem_Da_Ficha(const QString &ficha)
{
    const QString p = Prefixo(ficha);
    if (p == u"23" || p == u"25")
        return QStringLiteral("Va_Remet_Desti_Mercad_Insumos DESC");
    if (p == u"24" || p == u"26")
        return QStringLiteral("Va_Mercadoria_Insumo DESC");
    if (p == u"31" || p == u"33")
        return QStringLiteral("In_Condicao_Pessoa ASC, Co_Pais_N ASC, No_Empresa ASC");
    if (p == u"65")
        return QStringLiteral("In_Lider_64, Va_Receita_Participante DESC, Nu_CNPJ_Participante");
    return QString();
}

// ---------------------------------------------------------------- metadata

Titulo_Coluna Obtem_Titulo_Coluna(const std::optional<QString> &caption, const QString &campo)
{
    // Without a caption the field's name is the title. The width 0 means none declared, and
    // Aplica_Tipo then picks one from the mask code.
    if (!caption)
        return {campo, 0};
    const QString &texto = *caption;
    const qsizetype abre = texto.indexOf(u'[');
    if (abre < 0)
        return {texto, 0};
    qsizetype fecha = texto.indexOf(u']', abre);
    // An unclosed bracket runs to the end of the text: "Valor[12" still gives the title "Valor"
    // and the width 12.
    if (fecha < 0)
        fecha = texto.size();
    bool ok = false;
    const int largura = texto.mid(abre + 1, fecha - abre - 1).trimmed().toInt(&ok);
    // The bracket is cut out and what follows it is kept: "Receita[12]/ano" gives "Receita/ano"
    // and 12. A width that is no number, or not above zero, becomes 0.
    return {texto.left(abre) + texto.mid(fecha + 1), ok && largura > 0 ? largura : 0};
}

// The format holds the mask code as a number, with or without double quotes around it. A text that
// is no number, or a number outside -10 to 99, gives 0, which means no mask.
int Obtem_Codigo_Mascara(const std::optional<QString> &format)
{
    if (!format)
        return 0;
    QString t = format->trimmed();
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        t = t.mid(1, t.size() - 2).trimmed();
    bool ok = false;
    const int codigo = t.toInt(&ok);
    return ok && codigo >= -10 && codigo <= 99 ? codigo : 0;
}

// Tags are bracketed and matched by how they start: in "[T1=Receita][T2=Despesa]" the key "T2="
// gives "Despesa". A second "[" before the closing one starts the tag afresh, and a key that is
// not found gives an empty text.
QString Obtem_Valor_Marca(const QString &texto, const QString &chave)
{
    QString marca;
    bool aberta = false;
    for (const QChar c : texto) {
        if (c == u'[') {
            aberta = true;
            marca.clear();
        } else if (c == u']') {
            if (aberta && marca.startsWith(chave))
                return marca.mid(chave.size());
            aberta = false;
        } else if (aberta) {
            marca += c;
        }
    }
    return QString();
}

Faixa_Campo Le_Faixa_Titulo(const QString &description)
{
    // The three tags, T1, T2 and Titulo, all begin with "[T", so whatever free text stands before
    // the first of them is skipped.
    const qsizetype inicio = description.indexOf(QStringLiteral("[T"), 0, Qt::CaseInsensitive);
    if (inicio < 0)
        return {};
    const QString tags = description.mid(inicio);
    Faixa_Campo f{Obtem_Valor_Marca(tags, QStringLiteral("T1=")), Obtem_Valor_Marca(tags, QStringLiteral("T2=")), 0};
    const QString titulo = Obtem_Valor_Marca(tags, QStringLiteral("Titulo=")).trimmed();
    // The number picks the heading band the column sits under: 1 or 2, or 0 for a column outside
    // both.
    f.titulo = titulo == u"T1" ? 1 : titulo == u"T2" ? 2 : 0;
    return f;
}

// The map is keyed by the field name in upper case, so a lookup must convert the name the same
// way, as Monta_Definicao does. A field without an entry gets its own name as title and no mask.
QHash<QString, Metadado_Campo> Le_Metadados(const QSqlDatabase &db, const QString &tabela, QString *erro)
{
    QHash<QString, Metadado_Campo> campos;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT No_Campo, Ds_Caption, Ds_Format, Ds_Description FROM DIC_CAMPOS_LISTA "
                             "WHERE No_Tabela = ?"));
    q.addBindValue(tabela);
    if (!q.exec()) {
        if (erro)
            *erro = q.lastError().text();
        return campos;
    }
    // NULL is kept apart from an empty text: a NULL caption makes the field's name the title,
    // while an empty caption leaves the title empty.
    auto texto = [&q](int i) -> std::optional<QString> {
        return q.value(i).isNull() ? std::nullopt : std::optional<QString>(q.value(i).toString());
    };
    while (q.next())
        campos.insert(q.value(0).toString().toUpper(), Metadado_Campo{texto(1), texto(2), texto(3)});
    return campos;
}

// ---------------------------------------------------------------- masks

QString Mascara(int codigo)
{
    // A code outside the table, including the negative ones, gives an empty mask, and
    // Formata_Celula then shows the value unchanged.
    return codigo >= 0 && codigo < VarPublica::Tabela_Mascaras.size() ? VarPublica::Tabela_Mascaras.at(codigo) : QString();
}

// Code -1 is a column that takes either a CPF or a CNPJ, so its mask follows the length of the
// value: 11 characters take mask 18, 14 take mask 19, and any other length, as while typing, takes
// "@".
QString Obtem_Mascara_Coluna(int codigo, const QString &valor)
{
    if (codigo == -1) {
        const qsizetype n = valor.trimmed().size();
        return n == 11 ? Mascara(18) : n == 14 ? Mascara(19) : QStringLiteral("@");
    }
    return codigo > 0 ? Mascara(codigo) : QString();
}

// Keeps the places that can be typed into. A point is the decimal mark in a numeric mask and so
// takes a place, but in a mask that begins with "@" it is mere decoration.
QString Mascara_Entrada(const QString &mascara)
{
    const bool caracteres = mascara.startsWith(u'@');
    QString entrada;
    for (const QChar c : mascara)
        if (c == u'#' || c == u'9' || c == u'0' || c == u'@' || (c == u'.' && !caracteres))
            entrada += c;
    return entrada;
}

// Counts the digit places before the decimal point: "###,##0.00" has 6. A mask of "@" has none.
int Conta_Digitos_Inteiros(const QString &mascara)
{
    if (mascara.startsWith(u'@'))
        return 0;
    int n = 0;
    for (const QChar c : mascara) {
        if (c == u'.')
            break;
        if (c == u'#' || c == u'9' || c == u'0')
            ++n;
    }
    return n;
}

// Counts digits up to the comma, and a minus sign takes a place as well. With the six places of
// "###,##0.00", "123456,78" fits, while "1234567" and "-123456" both need seven and do not. The
// text must also read as a number.
bool Valor_Cabe_Mascara(const QString &texto, int codigo)
{
    const int inteiras = Conta_Digitos_Inteiros(Mascara(codigo));
    int digitos = 0;
    for (const QChar c : texto) {
        if (c == u',')
            break;
        if (c.isDigit() || c == u'-')
            ++digitos;
    }
    Valor v;
    return inteiras >= digitos && Numero(texto, v);
}

// ---------------------------------------------------------------- definition

int Definicao_Bound::Coluna_Do_Campo(const QString &campo) const
{
    // The result is a grid position, which differs from the field's position in campos because
    // "Ordem" is added and some fields have no column. It is -1 when the field has none.
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Walks the table's fields in schema order, so that order is also the order of the columns on
// screen. It fails only when the table is not found; def then holds just the sheet, table, title
// and limit.
bool Monta_Definicao(const QSqlDatabase &db, const QString &ficha, const QString &tabela, const QString &titulo,
                     int maxLinhas, Definicao_Bound &def, QString *erro)
{
    def = Definicao_Bound{};
    def.ficha = ficha.trimmed();
    def.tabela = tabela.trimmed();
    def.titulo = titulo;
    def.limite = maxLinhas > 0 ? maxLinhas : -1;
    const QString segura = Schema::tabelaSegura(db, def.tabela);
    if (segura.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("Tabela inexistente: ") + def.tabela;
        return false;
    }
    def.campos = Schema::colunas(db, def.tabela);
    def.tipos = Schema::tipos(db, def.tabela);
    const QStringList &campos = def.campos;
    const QStringList &tipos = def.tipos;
    const QHash<QString, Metadado_Campo> metadados = Le_Metadados(db, def.tabela);
    def.autonumero = Autonumero(db, segura);
    def.temN = campos.contains(Campo_N, Qt::CaseInsensitive);
    // Only the unbroken run of key fields at the start of the table goes into chaves, and with it
    // into the WHERE. A key field further on is still hidden and still filled on writing, but does
    // not filter.
    for (const QString &campo : campos) {
        if (!Campo_Chave(campo))
            break;
        def.chaves << campo;
    }

    const QString prefixo = Prefixo(def.ficha);
    bool primeira = true;
    for (int i = 0; i < campos.size(); ++i) {
        const QString &campo = campos[i];
        if (Sem_Coluna(campo))
            continue;
        // Keys and the autonumber become hidden columns, so every later index into colunas counts
        // them too.
        if (campo == def.autonumero || Campo_Chave(campo)) {
            def.colunas << Coluna_Bound{campo, campo, Papel::Oculta, 0, 0, 0, Tamanho_Campo(tipos.value(i)),
                                        Alinhamento::Esquerda, 0};
            continue;
        }
        // The row number column goes in once, right before the first visible field. The 650 / 15
        // is an integer division and gives 43.
        if (primeira && def.temN)
            def.colunas << Coluna_Bound{Campo_N, QStringLiteral("Ordem"), Papel::Ordem, 0, 0, 650 / 15, 3,
                                        Alinhamento::Direita, 0};
        primeira = false;

        const Metadado_Campo meta = metadados.value(campo.toUpper());
        const Titulo_Coluna t = Obtem_Titulo_Coluna(meta.caption, campo);
        Coluna_Bound c{campo, t.legenda, Papel::Dados, Obtem_Codigo_Mascara(meta.format), t.largura};
        // One caption longer than its declared width, say 20 characters over [12], makes the whole
        // header two lines high.
        if (t.largura > 0 && t.largura < t.legenda.size())
            def.tituloDuasLinhas = true;
        Aplica_Tipo(c, Tamanho_Campo(tipos.value(i)));
        if (campo.compare(u"No_Mercadoria_Insumo", Qt::CaseInsensitive) == 0) {
            if (prefixo == u"24")
                c.legenda = QStringLiteral("Insumos/Mercadorias");
            else if (prefixo == u"26")
                c.legenda = QStringLiteral("Produtos/Mercadorias/Insumos");
        }
        // Eight pixels per character: a width of 14 gives 112.
        c.pixels = c.largura * 8;
        // The product's name gives the answer beside it a little of its width.
        if (prefixo == u"24" || prefixo == u"26") {
            if (campo.compare(u"No_Mercadoria_Insumo", Qt::CaseInsensitive) == 0)
                c.pixels -= 10;
            else if (campo.compare(u"In_Substituicao_Tributaria", Qt::CaseInsensitive) == 0)
                c.pixels += 10;
        }

        const Faixa_Campo f = Le_Faixa_Titulo(meta.description.value_or(QString()));
        // The first column with a non-blank T1 or T2 text names the band; later ones do not
        // replace it.
        if (!f.t1.trimmed().isEmpty() && def.faixas[0].texto.trimmed().isEmpty())
            def.faixas[0].texto = f.t1;
        if (!f.t2.trimmed().isEmpty() && def.faixas[1].texto.trimmed().isEmpty())
            def.faixas[1].texto = f.t2;
        // The column is appended at the end of the loop body, so the present size is the index it
        // will get.
        const int indice = int(def.colunas.size());
        // A band spans from the first to the last column that names it. With columns 4 and 6
        // marked T1 it covers 4 to 6, including an unmarked column 5.
        if (f.titulo > 0) {
            c.faixa = f.titulo;
            Faixa_Titulo &faixa = def.faixas[f.titulo - 1];
            if (faixa.primeira < 0)
                faixa.primeira = indice;
            faixa.ultima = indice;
        }
        def.colunas << c;
    }

    def.ordem = Ordem_Da_Ficha(def.ficha);
    def.campoTotal = Campo_Total_Da_Ficha(def.ficha);
    // A sheet may have a total field its table lacks; campoTotal is then cleared so that both
    // agree there is no total. The label sits one column to the left of the total, or nowhere when
    // the total is column 0.
    def.colunaTotal = def.campoTotal.isEmpty() ? -1 : def.Coluna_Do_Campo(def.campoTotal);
    def.colunaRotulo = def.colunaTotal > 0 ? def.colunaTotal - 1 : -1;
    if (def.colunaTotal < 0)
        def.campoTotal.clear();
    return true;
}

// Reads the global current records at the moment of the call, so the same field can give another
// value once the user moves to another parent. A field that is no key gives an invalid QVariant.
QVariant Valor_Chave(const QString &campo, const QString &ficha)
{
    const QString prefixo = Prefixo(ficha);
    if (campo.compare(u"In_Declaracao", Qt::CaseInsensitive) == 0)
        return User_Types_Public::Declaracao_Corrente.In_Declaracao;
    if (campo.compare(u"In_Ficha", Qt::CaseInsensitive) == 0)
        return ficha.trimmed();
    if (campo.compare(u"In_Seq_Estabelecimento", Qt::CaseInsensitive) == 0)
        return User_Types_Public::Estabelecimento_Corrente.In_Seq_Estabelecimento;
    // The parent depends on the sheet: the current export for 31, the current import for 33, and 0
    // for others. Preenche_Chaves takes 0 as no parent and refuses the row.
    if (campo.compare(u"In_Seq_Ent_Sai", Qt::CaseInsensitive) == 0)
        return prefixo == u"31" ? VarPublica::Seq_Exportacao_Corrente
             : prefixo == u"33" ? VarPublica::Seq_Importacao_Corrente
                                : 0;
    if (campo.compare(u"In_Seq_Pai", Qt::CaseInsensitive) == 0)
        return VarPublica::Seq_Participacao_Corrente;
    return {};
}

// Builds "In_Declaracao = ? AND In_Ficha = ?" with the values in the same order as the marks. Both
// are empty when the table has no leading keys, and Configura then leaves the WHERE out.
Condicao Monta_Condicao(const Definicao_Bound &def)
{
    Condicao c;
    QStringList partes;
    for (const QString &campo : def.chaves) {
        partes << campo + QStringLiteral(" = ?");
        c.valores << Valor_Chave(campo, def.ficha);
    }
    c.texto = partes.join(QStringLiteral(" AND "));
    return c;
}

// ---------------------------------------------------------------- typing

Tipo_Celula Tipo_Da_Mascara(const QString &mascara)
{
    // The mask's first character alone decides the kind. An empty mask falls to the end and counts
    // as free text.
    if (mascara.startsWith(u'#') || mascara.startsWith(u'9'))
        return Tipo_Celula::Numerico;
    if (mascara.startsWith(u'@'))
        return Tipo_Celula::Padrao;
    if (mascara.startsWith(u'S'))
        return Tipo_Celula::Sim_Nao;
    return Tipo_Celula::Texto;
}

namespace {

// Tells whether one more digit may go in at the cursor. Without a comma the whole text is
// measured: with six integer places, "12345" takes a sixth digit and "123456" takes no more.
bool Confere_Digito(const QString &mascara, const QString &texto, int cursor)
{
    const int inteiras = Conta_Digitos_Inteiros(mascara);
    const qsizetype virgula = texto.indexOf(u',');
    if (::Mascara::decimais(mascara) == 0 || virgula < 0)
        return texto.size() < inteiras;
    // A digit after the comma: the decimals the pattern shows, and no more.
    if (cursor > virgula) {
        // Tries the digit on a copy and checks the result. The cursor is clamped because inserting
        // past the end of a QString would pad it with spaces.
        QString depois = texto;
        depois.insert(std::clamp(cursor, 0, int(texto.size())), u'0');
        return ::Mascara::cabeNasDecimais(depois, mascara);
    }
    // The comma's position equals the number of characters before it, so this tests whether the
    // integer part still has room.
    return virgula < inteiras;
}

}

// Returns the text to insert for a key, which may differ from the key typed; an empty text refuses
// it. The mask is taken from the text already in the cell, so in a column of code -1 it changes as
// the text grows.
QString Filtra_Tecla(int codigo, const QString &texto, int cursor, QChar tecla)
{
    const QString mascara = Obtem_Mascara_Coluna(codigo, texto);
    const Tipo_Celula tipo = Tipo_Da_Mascara(mascara);
    if (tecla == u',' || tecla == u'.') {
        if (tipo == Tipo_Celula::Texto)
            return QString(tecla);
        if (tipo != Tipo_Celula::Numerico)
            return QString();
        const int decimais = ::Mascara::decimais(mascara);
        if (decimais == 0)
            return QString();
        // A comma typed into an empty cell opens the number with its zero.
        if (texto.isEmpty())
            return QStringLiteral("0,");
        // A comma set in the middle turns the digits after the cursor into decimals. With two
        // decimals, "12345" refuses it after "12", which would leave three, and takes it after
        // "123".
        if (texto.contains(u',') || texto.size() - cursor > decimais)
            return QString();
        return QStringLiteral(",");
    }
    // A minus sign can be typed into free text alone; a numeric column refuses the key.
    if (tecla == u'-')
        return tipo == Tipo_Celula::Texto ? QStringLiteral("-") : QString();
    // isDigit also accepts digits of other scripts, hence the limit to ASCII.
    if (tecla.isDigit() && tecla.unicode() < 128) {
        if (tipo == Tipo_Celula::Sim_Nao)
            return QString();
        if (tipo == Tipo_Celula::Numerico && !Confere_Digito(mascara, texto, cursor))
            return QString();
        return QString(tecla);
    }
    switch (tipo) {
    case Tipo_Celula::Sim_Nao: {
        const QChar maiuscula = tecla.toUpper();
        return maiuscula == u'S' || maiuscula == u'N' ? QString(maiuscula) : QString();
    }
    case Tipo_Celula::Texto: {
        int codigoTecla = tecla.unicode();
        // The filter changes the key code in place: 0 refuses the key, and any other value is the
        // character that goes in.
        Formularios::Filtra_Tecla_Campo(codigoTecla, QStringLiteral("2"), false, false);
        return codigoTecla == 0 ? QString() : QString(QChar(codigoTecla));
    }
    default:
        return QString();
    }
}

// Judges a whole cell when it is left or pasted into. An accepted result carries the text to
// store, which may differ from the one typed; a refused one carries the message code, and an empty
// code refuses without a message. The excedeTotal test is called for code 1 alone, and campo may
// be null.
Critica Critica_Celula(int codigo, const QString &ficha, const QString &valor,
                       const std::function<bool(const QString &)> &excedeTotal, const Leiaute_Campos::Campo *campo)
{
    QString v = valor.trimmed();
    const QString prefixo = Prefixo(ficha);
    const bool numerico = codigo == 1 || codigo == 3 || codigo == 8 || codigo == 31 || codigo == 34;
    if (numerico) {
        // ",5" becomes "0,5" before it is judged.
        if (v.startsWith(u','))
            v.prepend(u'0');
        // "-" alone counts as empty; so does any other text that is no
        // number in a column of code 8, which no amount goes into (an
        // amount's is refused below by its kind).
        Valor lido;
        if (v == u"-" || (codigo == 8 && Valor::tentaLer(v, lido) == ::Mascara::Leitura::Nao_Numero))
            v.clear();
    }
    auto recusa = [&](const QString &mensagem) { return Critica{false, valor, mensagem, std::nullopt}; };
    switch (codigo) {
    case 1:
    case 3:
    case 31:
    case 34:
        // A cleared amount is stored as "0", so it never stays blank once the cell has been
        // edited.
        if (v.isEmpty())
            return {true, QStringLiteral("0"), {}, std::nullopt};
        // The rule of the record lists' amounts, by the field the value goes into.
        if (const auto r = Leiaute_Campos::Critica_Digitado(v, campo, Mascara(codigo)))
            return Critica{false, valor, r->codigo, r->maior};
        // A value or a column total out of range: no line to name. A pasted
        // text is held to the places the key filter lets typing fill.
        if (!Valor_Cabe_Mascara(v, codigo))
            return recusa(Codigo_Fora_Da_Faixa);
        if (codigo == 1 && excedeTotal && excedeTotal(v))
            return recusa(Codigo_Fora_Da_Faixa);
        return {true, v, {}};
    case 18:
        if (!v.isEmpty() && !Criticas::Valida_CPF(v))
            return recusa(QStringLiteral("030040"));
        return {true, v, {}};
    case 25:
        // Needs at least eight characters, all digits, so an empty cell is refused too. The
        // message code is built from the sheet: 24 gives "240020".
        if (v.size() < 8 || Criticas::Classifica_Caracteres(v) != Criticas::SoDigitos)
            return recusa(prefixo + QStringLiteral("0020"));
        return {true, v, {}};
    case 32: {
        // The first letter decides: "sim" is stored as "S". An empty cell gives a null character,
        // which is neither letter, and is refused without a message.
        const QChar c = v.isEmpty() ? QChar() : v.at(0).toUpper();
        if (c != u'S' && c != u'N')
            return recusa(QString());
        return {true, QString(c), {}};
    }
    case -2:
        // The choice from the country list is required, whereas code -3 falls to the default and
        // may stay empty.
        return v.isEmpty() ? recusa(QString()) : Critica{true, v, {}};
    case -1: {
        const QString mensagem = prefixo == u"25" ? QStringLiteral("250020")
                               : prefixo == u"65" ? QStringLiteral("650010")
                                                  : QStringLiteral("230020");
        if (v.isEmpty())
            return {true, v, {}};
        // On sheets 23 and 25 a number made of zeros alone, 11 or 14 of them, passes without its
        // check digits being tested.
        const bool zeros = (prefixo == u"23" || prefixo == u"25") && v.count(u'0') == v.size();
        if (v.size() == 11) {
            // Sheet 65 takes a CNPJ but no CPF, so 11 characters are refused even when valid.
            if (prefixo == u"65")
                return recusa(mensagem);
            return zeros || Criticas::Valida_CPF(v) ? Critica{true, v, {}} : recusa(mensagem);
        }
        if (v.size() == 14)
            return zeros || Criticas::Valida_CNPJ(v) ? Critica{true, v, {}} : recusa(mensagem);
        return recusa(mensagem);
    }
    default:
        return {true, v, {}};
    }
}

// Turns a stored text into the one displayed. In a yes/no column a text other than "S" or "N" is
// shown as it stands, so an unexpected value stays visible.
QString Formata_Celula(int codigo, const QString &valor)
{
    const QString mascara = Obtem_Mascara_Coluna(codigo, valor);
    if (mascara.isEmpty())
        return valor;
    if (mascara == u"SN")
        return valor == u"S" ? QStringLiteral("Sim") : valor == u"N" ? QStringLiteral("Não") : valor;
    return ::Mascara::formata(valor, mascara);
}

// ---------------------------------------------------------------- outside readers

QString Obtem_Campo_Participacao_Consorcio(const QString &tabela, const QString &campo)
{
    const QSqlDatabase db = Banco::db();
    const QString t = Schema::tabelaSegura(db, tabela);
    const QString c = Schema::colunaSegura(db, tabela, campo);
    // Table and column names cannot be bound, so both are checked against the schema before they
    // go into the SQL. An unknown name, a failed query, no row and a NULL all give the same empty
    // text.
    if (t.isEmpty() || c.isEmpty() || !Schema::colunaExiste(db, tabela, QStringLiteral("In_Seq_Participacoes")))
        return QString();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE In_Seq_Participacoes = ?").arg(c, t));
    q.addBindValue(VarPublica::Seq_Participacao_Corrente);
    if (!q.exec() || !q.next() || q.value(0).isNull())
        return QString();
    // An amount comes back in the regional notation, as the masks read it; a
    // damaged one as it is shown (full digits).
    if (q.value(0).typeId() == QMetaType::Double) {
        const Campo_Entrega::Leitura leitura = Campo_Entrega::Le_Valor(q.value(0));
        return leitura.Mostrado();
    }
    return q.value(0).toString();
}

// Offers "N" for a yes/no cell that is still empty once the cells to its left are filled. It reads
// them through the model with EditRole, so values of the row still being typed count. The cells
// are found by their distance from this one, so a change in the column order changes which ones
// are tested.
QString Resposta_Padrao(const Lista_Bound &lista, int linha, int coluna)
{
    const Definicao_Bound &def = lista.Definicao();
    auto celula = [&](int c) {
        // A position outside the grid reads as empty and so counts as not filled.
        return c >= 0 && c < def.colunas.size() ? lista.index(linha, c).data(Qt::EditRole).toString() : QString();
    };
    if (coluna < 0 || coluna >= def.colunas.size() || def.colunas[coluna].codigo != 32 || Preenchida(celula(coluna)))
        return QString();
    bool preenchidas = false;
    // The column is recognised by its caption, so a changed caption falls to the other rule. For
    // column 6 this needs column 5 filled and not zero, column 4 filled and, on sheets 24 and 26,
    // column 2 filled as well.
    if (def.colunas[coluna].legenda.toUpper() == QStringLiteral("SUBSTITUIÇÃO TRIBUTÁRIA S/N")) {
        const QString p = Prefixo(def.ficha);
        preenchidas = Preenchida_Nao_Zero(celula(coluna - 1)) && Preenchida(celula(coluna - 2))
                   && ((p != u"24" && p != u"26") || Preenchida(celula(coluna - 4)));
    } else {
        // For column 6 this needs column 4 filled and not zero, and column 3 filled.
        preenchidas = Preenchida_Nao_Zero(celula(coluna - 2)) && Preenchida(celula(coluna - 3));
    }
    return preenchidas ? QStringLiteral("N") : QString();
}

// ---------------------------------------------------------------- the list

Lista_Bound::Lista_Bound(QObject *parent) : QAbstractTableModel(parent) {}

// The definition is read before the reset: the lookup of a sheet the
// dictionary lacks reports it, and a message must never open while the model
// is half-way through a change (its event loop would let the views read it).
bool Lista_Bound::Configura(const QString &ficha)
{
    Config_Fichas::Carrega_Dicionario_Ficha(ficha);
    const tpDefinicaoFicha &dic = User_Types_Public::Definicao_Ficha;
    const QSqlDatabase db = Banco::db();
    QString erro;
    Definicao_Bound def;
    const bool ok = Monta_Definicao(db, ficha, dic.No_Tabela, dic.No_Descricao, dic.Nu_Max_Linhas, def, &erro);
    std::optional<QHash<QString, Leiaute_Campos::Campo>> leiaute;
    RuntimeError::Error falhaLeiaute;
    // The error is kept and reported after the reset, for the same reason the dictionary is read
    // before it.
    try {
        leiaute = Leiaute_Campos::Da_Lista(ficha);
    } catch (const RuntimeError::Raised &e) {
        falhaLeiaute = e.error;
    }
    beginResetModel();
    m_linhas.clear();
    m_listas.clear();
    m_nomes.clear();
    m_pendente = -1;
    m_valoresPendentes.clear();
    m_falhaCelula = false;
    m_def = std::move(def);
    // An empty m_leiaute makes Digita refuse and flags report the cells as not editable.
    m_leiaute = std::move(leiaute);
    endResetModel();
    if (!ok) {
        Relata_Falha(RuntimeError::TableNotFound, erro, QStringLiteral("Configura_Ficha_Lista"));
        return false;
    }
    // Without the layout no typed amount could be checked: the list is not
    // read, and nothing can be typed into it.
    if (falhaLeiaute.isSet()) {
        Relata_Falha(falhaLeiaute.number, falhaLeiaute.description, QStringLiteral("Configura_Ficha_Lista"));
        return false;
    }
    const Condicao cond = Monta_Condicao(m_def);
    m_sql = QStringLiteral("SELECT * FROM %1").arg(Schema::tabelaSegura(db, m_def.tabela));
    if (!cond.texto.isEmpty())
        m_sql += QStringLiteral(" WHERE ") + cond.texto;
    QStringList ordem;
    if (!m_def.ordem.isEmpty())
        ordem << m_def.ordem;
    // The autonumber comes last so that rows with equal sort values, such as two equal amounts,
    // keep the same order at every reload.
    if (!m_def.autonumero.isEmpty())
        ordem << m_def.autonumero;
    if (!ordem.isEmpty())
        m_sql += QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));
    // The key values are kept with the SQL, so a later Recarrega reads the same parent's rows even
    // if the current record has changed since.
    m_valores = cond.valores;
    // With an N column, Renumera_Linhas does the loading itself: no row is pending at this point,
    // so it calls Recarrega before it numbers the rows.
    const bool lida = Carrega_Listas_Valores(db) && (m_def.temN ? Renumera_Linhas() : Recarrega());
    Avisa_Quantias_Fora_Do_Tipo();
    return lida;
}

// A stored amount that no amount can hold opens with the list, named once.
void Lista_Bound::Avisa_Quantias_Fora_Do_Tipo() const
{
    if (!m_foraDoTipo.isEmpty())
        Mensagem(m_foraDoTipoNaoNumero ? QStringLiteral("001464") : Codigo_Fora_Da_Faixa, MessageService::vbExclamation,
                 QString(), m_foraDoTipo.join(u'\n'));
}

bool Lista_Bound::Carrega_Listas_Valores(const QSqlDatabase &db)
{
    // Both maps are keyed by the column's index, so they hold for the current definition only and
    // Configura clears them with it.
    for (int i = 0; i < m_def.colunas.size(); ++i) {
        const int codigo = m_def.colunas[i].codigo;
        if (m_def.colunas[i].papel != Papel::Dados || (codigo != -2 && codigo != -3))
            continue;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (codigo == -2) {
            // Code 105 is kept out of the choices and so out of m_nomes too; a stored row that
            // holds it shows the code instead of a name.
            q.prepare(QStringLiteral("SELECT Co_Pais, No_Pais FROM CB_PAIS WHERE Co_Pais <> ? ORDER BY No_Pais"));
            q.addBindValue(QStringLiteral("105"));
        } else {
            q.prepare(QStringLiteral("SELECT Co_Condicao_Pessoa, No_Condicao_Pessoa FROM CB_CONDICAO_PESSOA "
                                     "ORDER BY No_Condicao_Pessoa"));
        }
        if (!q.exec()) {
            const RuntimeError::Error e = RuntimeError::fromSql(q.lastError());
            Relata_Falha(e.number, e.description, QStringLiteral("Carrega_Lista_Valores"));
            return false;
        }
        QList<QPair<QString, QString>> lista;
        QHash<QString, QString> nomes;
        while (q.next()) {
            // The codes are trimmed here because data looks them up trimmed.
            const QString codigoLista = q.value(0).toString().trimmed();
            lista << qMakePair(codigoLista, q.value(1).toString());
            nomes.insert(codigoLista, q.value(1).toString());
        }
        m_listas.insert(i, lista);
        m_nomes.insert(i, nomes);
    }
    return true;
}

// The rows are gathered in a local list and swapped in at the end, so a failed query leaves the
// present rows and the row being typed as they were. A successful one drops the row being typed.
bool Lista_Bound::Recarrega()
{
    const QSqlDatabase db = Banco::db();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(m_sql);
    for (const QVariant &v : std::as_const(m_valores))
        q.addBindValue(v);
    if (!ok || !q.exec()) {
        const RuntimeError::Error e = RuntimeError::fromSql(q.lastError());
        Relata_Falha(e.number, e.description, QStringLiteral("Configura_Ficha_Lista"));
        return false;
    }
    const QStringList &campos = m_def.campos;
    const QStringList &tipos = m_def.tipos;
    QList<Registro> linhas;
    QStringList foraDoTipo;
    bool naoNumero = false;
    while (q.next()) {
        Registro r;
        for (int i = 0; i < campos.size(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull()) {
                r.insert(campos[i], QString());
            } else if (Campo_Valor(tipos.value(i))) {
                // A damaged value (beyond an amount, or no number: a grouped
                // text, NaN) is kept and shown as it stands, never as 0.
                const Campo_Entrega::Leitura lido = Campo_Entrega::Le_Valor(v);
                r.insert(campos[i], lido.Mostrado());
                if (lido.Danificado()) {
                    r.insert(Marca_Danificado(campos[i]),
                             lido.falha == Campo_Entrega::Falha::Nao_Numero ? QStringLiteral("N") : QStringLiteral("L"));
                    // Evaluated before the text is added to foraDoTipo, so the flag tells the kind
                    // of the first damaged amount, which picks the message
                    // Avisa_Quantias_Fora_Do_Tipo shows.
                    naoNumero = naoNumero || (foraDoTipo.isEmpty() && lido.falha == Campo_Entrega::Falha::Nao_Numero);
                    foraDoTipo << Descreve_Quantia(int(linhas.size()), campos[i], lido.texto);
                }
            } else {
                r.insert(campos[i], v.toString());
            }
        }
        linhas << r;
    }
    beginResetModel();
    m_linhas = std::move(linhas);
    m_pendente = -1;
    m_valoresPendentes.clear();
    m_foraDoTipo = std::move(foraDoTipo);
    m_foraDoTipoNaoNumero = naoNumero;
    endResetModel();
    // The sum reads m_linhas, so it has to follow the swap.
    m_total = Soma_Total_Lista();
    return true;
}

// "Linha 2, coluna "Receita": 1000000000000000": where the grid shows a value.
QString Lista_Bound::Descreve_Quantia(int linha, const QString &campo, const QString &texto) const
{
    const int coluna = m_def.Coluna_Do_Campo(campo);
    const QString legenda = coluna >= 0 ? m_def.colunas[coluna].legenda : campo;
    return QStringLiteral("Linha %1, coluna \"%2\": %3").arg(linha + 1).arg(legenda, texto);
}

Registro Lista_Bound::Linha(int linha) const
{
    // Gives the row as stored, without what is being typed. An index outside the list, such as the
    // new-row line, gives an empty record, which is how a new row starts out blank.
    return linha >= 0 && linha < m_linhas.size() ? m_linhas[linha] : Registro{};
}

QString Lista_Bound::Valor_Campo(int linha, const QString &campo) const
{
    return Linha(linha).value(campo);
}

// A change made through this reference skips Critica_Celula and sends no dataChanged.
Registro &Lista_Bound::Pendente()
{
    return m_valoresPendentes;
}

bool Lista_Bound::Digita(int linha, int coluna, const QString &texto)
{
    // A row equal to Quantidade() is let through, since that is the index of the new-row line.
    if (!m_leiaute || coluna < 0 || coluna >= m_def.colunas.size() || linha < 0 || linha > Quantidade())
        return false;
    // Another row still being typed is written first.
    if (m_pendente >= 0 && m_pendente != linha) {
        const Resultado escrita = Confirma_Linha();
        if (escrita != Resultado::Gravada && escrita != Resultado::Descartada)
            return false;
        linha = std::min(linha, Quantidade());
    }
    const Coluna_Bound &c = m_def.colunas[coluna];
    // The layout is keyed by the field name in lower case. A field it lacks is judged with a null
    // pointer.
    const auto campo = m_leiaute->constFind(c.campo.toLower());
    const Critica r = Critica_Celula(
        c.codigo, m_def.ficha, texto, [&](const QString &novo) { return Total_Excede_Limite(linha, novo); },
        campo == m_leiaute->cend() ? nullptr : &*campo);
    if (!r.aceito) {
        // While this flag is set Confirma_Linha refuses the row. An accepted cell or a discarded
        // row clears it.
        m_falhaCelula = true;
        if (!r.mensagem.isEmpty())
            Mensagem(r.mensagem, MessageService::vbCritical, QString(), QString(), r.parametro);
        return false;
    }
    m_falhaCelula = false;
    if (m_pendente != linha) {
        // Typing into the new-row line opens the line for the row after it.
        const bool nova = Linha_Nova(linha) && Cabe_Outra();
        // rowCount depends on m_pendente, so the insertion must be announced before m_pendente
        // changes and closed after it.
        if (nova)
            beginInsertRows({}, linha + 1, linha + 1);
        m_pendente = linha;
        // The copy brings along the hidden autonumber, which the UPDATE needs, and the damage
        // marks, which keep untouched amounts out of it.
        m_valoresPendentes = Linha(linha);
        if (nova)
            endInsertRows();
    }
    m_valoresPendentes.insert(c.campo, r.valor);
    m_valoresPendentes.remove(Marca_Danificado(c.campo));   // typed over, it is mended
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    return true;
}

void Lista_Bound::Descarta_Pendente()
{
    const int linha = m_pendente;
    // Worked out while m_pendente still points to the row; once it is cleared, the extra line
    // below a new row can no longer be recognised.
    const bool outra = Nova_Pendente() && Cabe_Outra();
    if (outra)
        beginRemoveRows({}, linha + 1, linha + 1);
    m_pendente = -1;
    m_valoresPendentes.clear();
    m_falhaCelula = false;
    if (outra)
        endRemoveRows();
    if (linha >= 0 && linha < rowCount())
        emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

// Fills the key fields the table has from the current records. It gives false at the first parent
// number that is zero or less, with the earlier keys already filled in, so the caller passes a
// copy.
bool Lista_Bound::Preenche_Chaves(Registro &linha) const
{
    for (const QString &campo : Campos_Chave()) {
        if (!m_def.campos.contains(campo, Qt::CaseInsensitive))
            continue;
        const QVariant v = Valor_Chave(campo, m_def.ficha);
        if (campo == u"In_Ficha") {
            linha.insert(campo, v.toString());
            continue;
        }
        if (v.toInt() <= 0)
            return false;
        linha.insert(campo, QString::number(v.toInt()));
    }
    return true;
}

// Looks at the data columns alone, so keys and row number do not make a row count as filled. An
// amount that was cleared holds "0" and does.
bool Lista_Bound::Linha_Vazia(const Registro &linha) const
{
    for (const Coluna_Bound &c : m_def.colunas)
        if (c.papel == Papel::Dados && c.campo != Ordem_Pais && Preenchida(linha.value(c.campo)))
            return false;
    return true;
}

Lista_Bound::Resultado Lista_Bound::Confirma_Linha()
{
    if (m_pendente < 0)
        return Resultado::Nada;
    // Nothing is written while a box is up: the row waits, as it was typed.
    if (VarPublica::Mensagem_Aberta != 0)
        return Resultado::Adiada;
    if (m_falhaCelula)
        return Resultado::Recusada;
    const bool nova = Linha_Nova(m_pendente);
    // The row is completed on a copy, so a refusal or a failed write leaves the pending row as it
    // was typed.
    Registro linha = m_valoresPendentes;
    // A new row with nothing in it is dropped before the keys are checked, so it raises no message
    // about a missing parent.
    if (nova && Linha_Vazia(linha)) {
        Descarta_Pendente();
        return Resultado::Descartada;
    }
    if (!Preenche_Chaves(linha)) {
        Mensagem(QString(), MessageService::vbCritical, Texto_Sem_Pai);
        return Resultado::Recusada;
    }
    // The new row goes to the end: with 3 stored rows it gets number 4.
    if (nova && m_def.temN)
        linha.insert(Campo_N, QString::number(Quantidade() + 1));
    const QString prefixo = Prefixo(m_def.ficha);
    if (prefixo == u"31" || prefixo == u"33") {
        QSqlQuery q(Banco::db());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT Co_Pais_N FROM CB_PAIS WHERE Co_Pais = ?"));
        q.addBindValue(linha.value(Pais).trimmed());
        if (!q.exec()) {
            const RuntimeError::Error e = RuntimeError::fromSql(q.lastError());
            Relata_Falha(e.number, e.description, QStringLiteral("Preenche_Ordem_Pais"));
            return Resultado::Falhou;
        }
        // Sheets 31 and 33 sort by this number, so it is stored with the row. A country that is
        // not found gets 0.
        linha.insert(Ordem_Pais, q.next() ? QString::number(q.value(0).toLongLong()) : QStringLiteral("0"));
    }
    // Checked again for the whole row because Digita tests the total for columns of code 1 alone.
    // On refusal the amount goes back to its stored text, blank for a new row, and the other typed
    // cells stay.
    if (m_def.Rodape() && Total_Excede_Limite(m_pendente, linha.value(m_def.campoTotal))) {
        m_valoresPendentes.insert(m_def.campoTotal, Linha(m_pendente).value(m_def.campoTotal));
        emit dataChanged(index(m_pendente, 0), index(m_pendente, columnCount() - 1));
        Mensagem(QString(), MessageService::vbCritical, Texto_Excede_Total);
        return Resultado::Recusada;
    }
    if (!Grava(linha, nova))
        return Resultado::Falhou;

    const int escrita = m_pendente;
    m_pendente = -1;
    m_valoresPendentes.clear();
    m_falhaCelula = false;
    // The line opened after a new row becomes the new-row line (the count of
    // lines stays), or, at the limit, the written row is the last line.
    if (nova) {
        // By now Grava has put the new autonumber into linha, so the kept row can be updated or
        // deleted later. It stays at the end until the next reload sorts it.
        m_linhas << linha;
    } else {
        m_linhas[escrita] = linha;
    }
    m_total = Soma_Total_Lista();
    emit dataChanged(index(escrita, 0), index(escrita, columnCount() - 1));
    return Resultado::Gravada;
}

// Writes the row's fields in one INSERT or UPDATE. The autonumber, fields the row does not hold
// and amounts marked as damaged are left out. The row is passed by reference because an insert
// adds the key the database gave it.
bool Lista_Bound::Grava(Registro &linha, bool nova)
{
    const QSqlDatabase db = Banco::db();
    const QStringList &campos = m_def.campos;
    const QStringList &tipos = m_def.tipos;
    QStringList nomes;
    QVariantList valores;
    for (int i = 0; i < campos.size(); ++i) {
        const QString &campo = campos[i];
        if (campo == m_def.autonumero || !linha.contains(campo) || Danificado(linha, campo))
            continue;
        const QString texto = linha.value(campo).trimmed();
        QVariant v;
        // A blank is stored by type: 0 for an amount, NULL for an integer or a text.
        if (Campo_Valor(tipos.value(i)))
            v = Quantia_Do_Texto(texto);
        else if (Campo_Inteiro(tipos.value(i)))
            v = texto.isEmpty() ? QVariant() : QVariant(texto.toLongLong());
        else if (!texto.isEmpty())
            v = texto;
        if (campo == Lider && !v.isValid())
            continue;   // the table's default: not the declarant's row
        nomes << campo;
        valores << v;
    }
    // An UPDATE with no column to set would be invalid SQL, and there is nothing to change.
    if (!nova && nomes.isEmpty())
        return true;
    const QString tabela = Schema::tabelaSegura(db, m_def.tabela);
    QString sql;
    if (nova) {
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tabela, nomes.join(u','), QStringList(nomes.size(), QStringLiteral("?")).join(u','));
    } else {
        QStringList sets;
        for (const QString &n : std::as_const(nomes))
            sets << n + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabela, sets.join(u','), m_def.autonumero);
        // The key is added last because its mark stands after those of the SET list.
        valores << linha.value(m_def.autonumero).toLongLong();
    }
    TransactionScope escopo(db);
    QSqlQuery q(db);
    bool ok = escopo.active() && q.prepare(sql);
    for (const QVariant &v : std::as_const(valores))
        q.addBindValue(v);
    ok = ok && q.exec();
    if (ok && nova && !m_def.autonumero.isEmpty())
        linha.insert(m_def.autonumero, q.lastInsertId().toString());
    if (!ok || !escopo.commit()) {
        // If the statement itself ran, the failure lies in the transaction's commit, so the error
        // is taken from the scope and not from the query.
        const RuntimeError::Error e = ok ? escopo.failure() : RuntimeError::fromSql(q.lastError());
        Relata_Falha(e.number, e.description, QStringLiteral("Critica_Linha"));
        // The insert did not hold, so the key taken from it is removed again.
        if (nova)
            linha.remove(m_def.autonumero);
        return false;
    }
    return true;
}

std::optional<Valor> Lista_Bound::Soma_Total_Lista(int excluida) const
{
    // A sheet without a total gives zero; the empty optional is kept for a total that cannot be
    // worked out.
    if (m_def.campoTotal.isEmpty())
        return Valor();
    // The texts of the rows are their stored amounts to four decimals, so
    // that the sum is exact and never passes through a double.
    Valor soma;
    try {
        for (int i = 0; i < m_linhas.size(); ++i) {
            Valor v;
            // For the excluded row the test stops at once and v stays zero, so the row adds
            // nothing and its damage does not matter. In any other row a text that is no number,
            // or an amount out of range, makes the whole total unknown.
            if (i != excluida
                && (Danificado_Nao_Numero(m_linhas[i], m_def.campoTotal)
                    || Valor::tentaLer(m_linhas[i].value(m_def.campoTotal), v) == ::Mascara::Leitura::Estouro))
                return std::nullopt;
            soma += v;
        }
    } catch (const FalhaCalculo &) {
        return std::nullopt;
    }
    return soma;
}

QString Lista_Bound::Texto_Total() const
{
    if (!m_def.Rodape())
        return QString();
    // A total of zero is shown as a blank footer.
    if (m_total)
        return *m_total == Valor() ? QString() : m_total->formata(Mascara(4));
    // A total beyond what an amount holds shows its digits, as the row that
    // takes it there does; a printout of the list sums it the same way. A
    // total over a text that is no number is not shown.
    Soma_Armazenada soma;
    for (const Registro &r : m_linhas) {
        if (Danificado_Nao_Numero(r, m_def.campoTotal))
            return QString();
        const QString texto = r.value(m_def.campoTotal);
        Valor v;
        if (Valor::tentaLer(texto, v) == ::Mascara::Leitura::Numero)
            soma.soma(v);
        else
            soma.soma(Quantia_Do_Texto(texto));
    }
    return soma.formata(Mascara(4));
}

// Works out the total as if the row held the new amount. With a total of 100 and 30 stored in the
// row, typing 50 tests 100 - 30 + 50 = 120 against Limite_Total.
bool Lista_Bound::Total_Excede_Limite(int linha, const QString &novo) const
{
    if (!m_def.Rodape() || Quantidade() == 0)
        return false;
    try {
        // Every stored amount reads while the total does; a row beyond an
        // amount (a damaged one) can still be mended: the others are summed.
        const std::optional<Valor> outras =
            m_total ? std::optional<Valor>(*m_total - Valor::leLeniente(Valor_Campo(linha, m_def.campoTotal)))
                    : Soma_Total_Lista(linha);
        // If another row is damaged as well, there is no sum of the others to test and the amount
        // is refused.
        return !outras || *outras + Valor::leLeniente(novo) > Limite_Total;
    } catch (const FalhaCalculo &) {
        return true;   // beyond the range of an amount
    }
}

// Makes N run 1, 2, 3 in list order, in the table and in memory. With a row being typed it does
// not reload, since that would discard the typing, and numbers the rows in their present order.
bool Lista_Bound::Renumera_Linhas()
{
    if (!m_def.temN)
        return true;
    // The rows in the record source's order first, unless a row is being typed.
    if (m_pendente < 0 && !Recarrega())
        return false;
    const QSqlDatabase db = Banco::db();
    TransactionScope escopo(db);
    QSqlQuery q(db);
    bool ok = escopo.active()
           && q.prepare(QStringLiteral("UPDATE %1 SET N = ? WHERE %2 = ?")
                            .arg(Schema::tabelaSegura(db, m_def.tabela), m_def.autonumero));
    QList<int> mudadas;
    for (int i = 0; ok && i < m_linhas.size(); ++i) {
        const QString n = QString::number(i + 1);
        // Rows that already have the right number cost no write: after the second of four rows is
        // deleted, two updates are enough.
        if (m_linhas[i].value(Campo_N) == n)
            continue;
        q.addBindValue(i + 1);
        q.addBindValue(m_linhas[i].value(m_def.autonumero).toLongLong());
        ok = q.exec();
        mudadas << i;
    }
    if (!ok || !escopo.commit()) {
        const RuntimeError::Error e = ok ? escopo.failure() : RuntimeError::fromSql(q.lastError());
        Relata_Falha(e.number, e.description, QStringLiteral("Renumera_Linhas"));
        return false;
    }
    // The rows in memory change once the commit has succeeded, so a failure leaves the grid with
    // its old numbers. The pending copy is changed too, or writing it later would bring the old
    // number back.
    for (int i : std::as_const(mudadas)) {
        m_linhas[i].insert(Campo_N, QString::number(i + 1));
        if (m_pendente == i)
            m_valoresPendentes.insert(Campo_N, QString::number(i + 1));
        emit dataChanged(index(i, 0), index(i, columnCount() - 1));
    }
    return true;
}

// Returns the line to select afterwards, or -1 when nothing was deleted. If the row is gone but
// the list could not be read again, it returns 0.
int Lista_Bound::Exclui_Linha(int linha)
{
    const int n = Quantidade();
    if (linha < 0 || linha >= n)
        return -1;
    // The declarant's own row belongs to sheet 64, wherever the order puts it.
    if (Prefixo(m_def.ficha) == u"65" && Valor_Campo(linha, Lider).trimmed() == u"0") {
        Mensagem(QStringLiteral("650005"), MessageService::vbCritical);
        return -1;
    }
    if (Mensagem(QStringLiteral("001460"), MessageService::vbQuestion + MessageService::vbYesNo) != MessageService::vbYes)
        return -1;
    // Read before the deletion, while the row still has its number.
    const int anterior = Valor_Campo(linha, Campo_N).toInt() - 1;

    const QSqlDatabase db = Banco::db();
    TransactionScope escopo(db);
    QSqlQuery q(db);
    bool ok = escopo.active()
           && q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Schema::tabelaSegura(db, m_def.tabela), m_def.autonumero));
    q.addBindValue(Valor_Campo(linha, m_def.autonumero).toLongLong());
    ok = ok && q.exec();
    if (!ok || !escopo.commit()) {
        const RuntimeError::Error e = ok ? escopo.failure() : RuntimeError::fromSql(q.lastError());
        Relata_Falha(e.number, e.description, QStringLiteral("Exclui_Linha"));
        return -1;
    }
    // A row being typed is given up here; were it still pending, Renumera_Linhas would skip the
    // reload and keep the deleted row in the list.
    m_pendente = -1;
    m_valoresPendentes.clear();
    m_falhaCelula = false;
    if (!(m_def.temN ? Renumera_Linhas() : Recarrega()))
        return 0;

    // The choice by position: of five rows, deleting index 4 selects 3, index 2 selects 1 and
    // index 0 stays at 0.
    int destino = n == 1 ? 0 : linha == n - 1 ? n - 2 : linha == 0 ? 0 : linha - 1;
    // With numbered rows the one before the deleted row is found by its number: deleting N = 3
    // selects the row that now holds 2. For N = 1 the position chosen above stands.
    if (m_def.temN && anterior > 0)
        for (int i = 0; i < m_linhas.size(); ++i)
            if (m_linhas[i].value(Campo_N).toInt() == anterior)
                destino = i;
    return destino;
}

// Stores the number of rows in the parent record of sheets 31 and 33. Other sheets keep no such
// count and succeed at once. Rows still being typed are not counted.
bool Lista_Bound::Atualiza_Qtd_Remetentes()
{
    const QString prefixo = Prefixo(m_def.ficha);
    if (prefixo != u"31" && prefixo != u"33")
        return true;
    const QSqlDatabase db = Banco::db();
    TransactionScope escopo(db);
    QSqlQuery q(db);
    bool ok = escopo.active()
           && q.prepare(QStringLiteral("UPDATE TC_ENTRADAS_SAIDAS_EXTERIOR SET Qt_Remetentes_Destinatarios = ? "
                                       "WHERE In_Seq_Ent_Sai = ?"));
    q.addBindValue(Quantidade());
    q.addBindValue(Valor_Chave(QStringLiteral("In_Seq_Ent_Sai"), m_def.ficha));
    ok = ok && q.exec();
    if (!ok || !escopo.commit()) {
        const RuntimeError::Error e = ok ? escopo.failure() : RuntimeError::fromSql(q.lastError());
        Relata_Falha(e.number, e.description, QStringLiteral("Atualiza_Qtd_Remetentes"));
        return false;
    }
    return true;
}

void Lista_Bound::Relata_Falha(long numero, const QString &descricao, const QString &rotina) const
{
    Formularios::Trata_Erro_Em(m_def.titulo, rotina, numero, descricao);
}

// Callers pass either a message code or an empty code with their own text.
int Lista_Bound::Mensagem(const QString &codigo, int estilo, const QString &texto, const QString &detalhe,
                          const std::optional<QString> &parametro) const
{
    VarPublica::Mensagens_Ativas = -1;
    return Geral::Exibe_Mensagem(codigo, estilo, m_def.titulo, parametro, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, texto, detalhe);
}

// ---------------------------------------------------------------- the model

int Lista_Bound::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // With 3 stored rows there are 4 lines, the last for a new row. Typing in it opens a fifth,
    // and once it is written 4 stored rows plus the new-row line still make 5. At the limit the
    // extra lines are left out.
    return Quantidade() + (No_Limite() ? 0 : 1) + (Nova_Pendente() && Cabe_Outra() ? 1 : 0);
}

int Lista_Bound::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_def.colunas.size());
}

QVariant Lista_Bound::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_def.colunas.size())
        return {};
    const Coluna_Bound &c = m_def.colunas[index.column()];
    const int linha = index.row();
    // A stored row's record; the new row has none until it is written.
    if (role == RecordKeyRole) {
        const QString chave = m_def.autonumero.isEmpty() ? QString() : Linha(linha).value(m_def.autonumero);
        return chave.isEmpty() ? QVariant() : QVariant(chave);
    }
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment h = c.alinhamento == Alinhamento::Esquerda ? Qt::AlignLeft
                              : c.alinhamento == Alinhamento::Centro   ? Qt::AlignHCenter
                                                                       : Qt::AlignRight;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The row being typed hides its stored version, so the views show the typed values before they
    // are written.
    const Registro registro = linha == m_pendente ? m_valoresPendentes : Linha(linha);
    const QString valor = registro.value(c.campo);
    // Editing works on the raw text, and a damaged amount is displayed raw because a mask could
    // not show it as it stands.
    if (role == Qt::EditRole || c.papel != Papel::Dados || Danificado(registro, c.campo))
        return valor;
    // A code that is not in the list is shown as the code itself.
    if (c.codigo == -2 || c.codigo == -3)
        return m_nomes.value(index.column()).value(valor.trimmed(), valor);
    return Formata_Celula(c.codigo, valor);
}

bool Lista_Bound::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_def.colunas[index.column()].papel != Papel::Dados)
        return false;
    // Digita sends dataChanged itself; false here means the text was refused, or that the row
    // typed before it could not be finished.
    return Digita(index.row(), index.column(), value.toString());
}

QVariant Lista_Bound::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_def.colunas.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_def.colunas[section].legenda;
    return {};
}

Qt::ItemFlags Lista_Bound::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Hidden columns and the row number can be selected but not edited, and the same holds for the
    // whole grid while no layout is loaded.
    const Papel papel = m_def.colunas[index.column()].papel;
    if (papel == Papel::Dados && m_leiaute)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}
