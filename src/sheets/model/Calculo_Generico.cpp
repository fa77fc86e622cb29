#include "Calculo_Generico.h"
#include "Campo_Entrega.h"

#include "platform/MessageService.h"

#include <cmath>
#include <vector>

namespace Calculo_Generico {

namespace {

// A formula that ends right after an opening parenthesis: its groups cannot be cut.
struct FormulaMalformada
{
};

Escopo_Estouro *escopoEstouro = nullptr;

bool e_estouro(const FalhaCalculo &falha)
{
    return falha.descricao() == FalhaCalculo::estouro().descricao();
}

void relata(const FalhaCalculo &falha)
{
    if (e_estouro(falha) && Escopo_Estouro::Registra())
        return;
    if (dynamic_cast<const Campo_Entrega::Falha_Valor_Danificado *>(&falha) && Escopo_Mantidas::Registra_Leitura())
        return;
    MessageService::show(falha.descricao(), MessageService::vbCritical);
}

FalhaCalculo argumentoInvalido()
{
    return FalhaCalculo(QStringLiteral("Chamada de procedimento ou argumento inválido."));
}

// Positions in a formula count from 1; a length or start below that is a fault
// of the formula's text, never a silent empty token.
QStringView esquerda(QStringView s, qsizetype n)
{
    if (n < 0)
        throw argumentoInvalido();
    return s.first(std::min(n, s.size()));
}

QStringView meio(QStringView s, qsizetype inicio)
{
    if (inicio < 1)
        throw argumentoInvalido();
    return inicio > s.size() ? QStringView() : s.sliced(inicio - 1);
}

QStringView meio(QStringView s, qsizetype inicio, qsizetype n)
{
    return esquerda(meio(s, inicio), n);
}

qsizetype posicao(QStringView s, QChar c)
{
    return s.indexOf(c) + 1;
}

// The cell of the item whose number the two characters give.
QStringView celulaDoItem(const Fonte &fonte, QStringView numero, int coluna)
{
    const auto algarismo = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    const double item = numero.size() == 2 && algarismo(numero[0]) && algarismo(numero[1])
        ? (numero[0].unicode() - u'0') * 10 + (numero[1].unicode() - u'0')      // the usual "07", read at once
        : std::nearbyint(Valor::leNumeroInicial(numero));
    const int linha = item >= 1 && item <= 1e6 ? fonte.linhaDoItem(int(item)) : -1;
    if (linha < 0)
        throw FalhaCalculo(QStringLiteral("A fórmula cita o item \"%1\", que não existe na ficha.").arg(numero));
    return fonte.celula(linha, coluna);
}

// The first item of an expression: a cell that is empty or not a number counts 0.
Valor primeiroOperando(const Fonte &fonte, QStringView numero, int coluna)
{
    Valor v;
    if (Valor::tentaLer(celulaDoItem(fonte, numero, coluna), v) == Mascara::Leitura::Estouro)
        throw FalhaCalculo::estouro();
    return v;
}

// Every following item: a percentage cell ("15,00 %") counts the number before
// its suffix; otherwise as the first item.
Valor operando(const Fonte &fonte, QStringView numero, int coluna)
{
    const QStringView texto = celulaDoItem(fonte, numero, coluna);
    if (texto.contains(u'%') && texto.contains(u" %"))
        return Valor::leRegional(esquerda(texto, texto.trimmed().size() - 2));
    Valor v;
    if (Valor::tentaLer(texto, v) == Mascara::Leitura::Estouro)
        throw FalhaCalculo::estouro();
    return v;
}

// Quotients go through double precision and back to four decimals.
Valor quociente(Valor dividendo, double divisor)
{
    if (divisor == 0)
        throw FalhaCalculo::divisaoPorZero();
    return Valor::deDouble(dividendo.paraDouble() / divisor);
}

Valor avaliaPlana(const Fonte &fonte, QStringView s, int coluna)
{
    qsizetype p = 1;
    Valor acc = primeiroOperando(fonte, meio(s, p, 2), coluna);
    p += 2;
    for (;;) {
        const QChar op = p <= s.size() ? s[p - 1] : QChar(u' ');
        if (op == u' ')
            return acc;
        ++p;
        // "%" takes the rest as a constant factor and ends the expression.
        if (op == u'%')
            return acc * Valor::deDouble(Valor::leNumeroInicial(meio(s, p)));
        const Valor v = operando(fonte, meio(s, p, 2), coluna);
        p += 2;
        switch (op.unicode()) {
        case u'+': acc += v; break;
        case u'-': acc -= v; break;
        case u'*': acc = acc * v; break;
        case u'/': acc = quociente(acc, v.paraDouble()); break;
        default: acc = Valor(); break;      // an unknown operator restarts the running value
        }
    }
}

// Cuts a formula with parentheses into groups and the operators between them.
// "/" is not an operator here: it stays inside the token that follows it.
std::vector<QStringView> corta(QStringView formula)
{
    std::vector<QStringView> pecas;
    QStringView resto = formula;
    qsizetype p = posicao(formula, u'(');     // where the next group opens in `resto`
    for (;;) {
        if (resto.isEmpty())
            throw FormulaMalformada{};
        const QChar ch = resto.front();
        if (ch == u'+' || ch == u'-' || ch == u'%' || ch == u'*') {
            pecas.push_back(p == 1 ? resto.first(1) : meio(resto, p - 1, 1));
            resto = meio(resto, p + 1);
        } else if (ch == u'(') {
            resto = meio(resto, 2);
        } else {
            pecas.push_back(esquerda(resto, p - 2));
            resto = meio(resto, p - 1);
            p = 2;
        }
        if (resto.startsWith(u'+') || resto.startsWith(u'-'))
            continue;

        const qsizetype fecha = posicao(resto, u')');
        if (fecha == 0) {
            if (resto.isEmpty())
                throw FormulaMalformada{};
            pecas.push_back(resto);
            return pecas;
        }
        pecas.push_back(esquerda(resto, fecha - 1));
        resto = meio(resto, fecha + 1);
        p = posicao(resto, u'(');
        if (p == 0) {
            if (resto.isEmpty())
                return pecas;
            if (!resto.startsWith(u'%')) {
                pecas.push_back(resto);
                return pecas;
            }
            p = 1;
        }
    }
}

bool eOperador(QStringView peca, char16_t op)
{
    return peca.size() == 1 && peca.front() == QChar(op);
}

Valor avaliaAgrupada(const Fonte &fonte, QStringView formula, int coluna)
{
    const std::vector<QStringView> pecas = corta(formula);
    const qsizetype n = qsizetype(pecas.size());

    // Groups are evaluated up to the first token that begins with "%"; the
    // values reach only as far as the last group evaluated.
    std::vector<Valor> valores;
    for (qsizetype i = 0; i < n; ++i) {
        const QStringView peca = pecas[i];
        if (peca.size() == 1)
            continue;
        if (peca.startsWith(u'%'))
            break;
        if (i > 0 && (eOperador(pecas[i - 1], u'*') || eOperador(pecas[i - 1], u'/') || eOperador(pecas[i - 1], u'%')))
            continue;                           // a constant: its number is read below
        valores.resize(i + 1);
        valores[i] = Avalia_Expressao(fonte, peca, coluna);
    }
    auto valor = [&](qsizetype i) {
        if (i >= qsizetype(valores.size()))
            throw FalhaCalculo(QStringLiteral("A fórmula \"%1\" combina um grupo que não foi calculado.").arg(formula));
        return valores[i];
    };

    Valor acc = valor(0);
    for (qsizetype i = 1; i < n; ++i) {
        const QStringView peca = pecas[i];
        if (peca.size() == 1)
            continue;                           // an operator, or a one-character constant
        const QStringView op = pecas[i - 1];
        if (eOperador(op, u'+'))
            acc += valor(i);
        else if (eOperador(op, u'-'))
            acc -= valor(i);
        else if (eOperador(op, u'*') || eOperador(op, u'%'))
            acc = Valor::deDouble(acc.paraDouble() * Valor::leNumeroInicial(peca));
        else if (eOperador(op, u'/'))
            acc = quociente(acc, Valor::leNumeroInicial(peca));
    }
    return acc;
}

// The result rounded to the line's mask in the value column of the grid column.
Valor arredondaFinal(const Fonte &fonte, Valor v, int linha, int coluna)
{
    int colunaValor;
    switch (fonte.valoresPorPeriodo()) {
    case 1: colunaValor = 1; break;
    case 2: colunaValor = coluna % 2 == 0 ? 1 : 2; break;
    case 3: colunaValor = coluna % 3 == 2 ? 1 : coluna % 3 == 0 ? 2 : 3; break;
    default: return v;
    }
    return v.arredondaMascara(fonte.mascaraReduzida(linha, colunaValor));
}

}

void Fonte::avaliaRegraCodificada(QStringView, int, int, QStringView, Valor &) const
{
}

bool Escopo_Estouro::Registra()
{
    if (!escopoEstouro)
        return false;
    escopoEstouro->estourou = true;
    return true;
}

Escopo_Estouro::Escopo_Estouro() : anterior(escopoEstouro)
{
    escopoEstouro = this;
}

Escopo_Estouro::~Escopo_Estouro()
{
    escopoEstouro = anterior;
}

Valor Avalia_Expressao(const Fonte &fonte, QStringView expressao, int coluna)
{
    try {
        return avaliaPlana(fonte, expressao, coluna);
    } catch (const FalhaCalculo &falha) {
        relata(falha);
        return Valor();
    }
}

Valor Avalia_Formula(const Fonte &fonte, QStringView formula, int linha, int coluna, QStringView ficha)
{
    Valor resultado;
    try {
        if (formula.startsWith(u'#')) {
            fonte.avaliaRegraCodificada(formula, linha, coluna, ficha, resultado);
            resultado = arredondaFinal(fonte, resultado, linha, coluna);
        } else {
            const Valor calculado = formula.contains(u'(') ? avaliaAgrupada(fonte, formula, coluna)
                                                           : Avalia_Expressao(fonte, formula, coluna);
            resultado = arredondaFinal(fonte, calculado, linha, coluna);
        }
    } catch (const FalhaCalculo &falha) {
        relata(falha);
    } catch (const FormulaMalformada &) {
        MessageService::show(QStringLiteral("Erro em formula fecha parentese sem abertura.\n"
                                            "A fórmula \"%1\" está incompleta e foi calculada como 0.")
                                 .arg(formula),
                             MessageService::vbCritical);
    }
    return resultado;
}

Valor Converte_Texto_Valor(QStringView texto)
{
    return Valor::leLeniente(texto);
}

}
