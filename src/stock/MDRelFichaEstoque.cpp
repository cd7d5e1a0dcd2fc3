/*
 * Builds and prints a product's stock card from the rows stored in TRELSLD. ImprimeFichaEstoque
 * checks the choices and, when asked, replays the product; LeFichaEstoque then gathers the rows
 * into one group per branch and location, LinhasFichaEstoque turns the groups into fixed-width
 * text, and MontaRelatorioFicha hands that text to the report system. A replay has to come before
 * the reading, because the reading takes balances as stored and recalculates none. Printing
 * recognises headings by how a line begins, so the text and the printing step must change
 * together.
 */
#include "MDRelFichaEstoque.h"
#include "MDParametros.h"
#include "MDRegeraSaldos.h"
#include "QXReportSystem.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSDateEdit.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QMap>
#include <QtCore/QPair>

namespace {

// Count of leading lines from LinhasFichaEstoque that are repeated as the page header. The body
// starts at this index, so adding or removing a title line there means changing this number too.
const int kFchLinhasTitulo = 3;

// Keeps null apart from zero: a null becomes an empty QVariant, which FchColuna prints as blanks,
// while a stored 0 prints as a number.
QVariant FchValor(TDataSet* D, const char* Campo)
{
  TField* f = D->FieldByName(QString::fromLatin1(Campo));
  return f->IsNull() ? QVariant() : QVariant(f->AsFloat());
}

double FchNum(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->AsFloat(); }

// For 4 decimals the mask is "#,##0.0000"; for zero or fewer it is "#,##0", with no trailing
// point.
QString FchMascara(int Decimais)
{
  return Decimais > 0 ? QStringLiteral("#,##0.") + QString(Decimais, u'0') : QStringLiteral("#,##0");
}

// Falls back to 4 decimals when no parameters are loaded or the configured count is not positive,
// so a setting of 0 also gives 4.
int FchDecimaisSaldo()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const int n = p ? p->NumDecSaldo() : 0;
  return n > 0 ? n : 4;
}

int FchDecimaisCusto()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const int n = p ? p->NumDecCusto() : 0;
  return n > 0 ? n : 4;
}

// A right-aligned column of Largura characters: blank for a null value.
QString FchColuna(const QVariant& V, const QString& Mascara, int Largura)
{
  if (V.isNull())
    return QString(Largura, u' ');
  // rightJustified pads but does not cut: a number wider than Largura is printed whole and pushes
  // the columns after it to the right.
  return DbConvert::FormatFloat(Mascara, V.toDouble()).rightJustified(Largura, u' ');
}

struct TFchFormato {
  QString Qtd = FchMascara(FchDecimaisSaldo());
  QString Custo = FchMascara(FchDecimaisCusto());
  QString Dinheiro = FchMascara(2);
  // quantity, unit cost and value of one block of columns
  QString Bloco(const QVariant& Q, const QVariant& C, const QVariant& T) const
  {
    // Each value has a space before it, so a block is 1+12+1+11+1+13 = 39 characters. That equals
    // a space plus one of the 38-character band titles, which keeps the three blocks under their
    // headings; a changed width must be changed in the headings too.
    return u' ' + FchColuna(Q, Qtd, 12) + u' ' + FchColuna(C, Custo, 11) + u' ' + FchColuna(T, Dinheiro, 13);
  }
};

// Cuts as well as pads, so the first column is exactly 32 characters and the blocks after it start
// at the same position on each line.
QString FchInicio(const QString& Texto) { return Texto.left(32).leftJustified(32, u' '); }

}  // namespace

// The product is checked before the period and the slot, so its message comes first when several
// choices are wrong. The code is compared without surrounding spaces and only within the current
// CODCOLIGADA.
int ValidaOpcoesFicha(const TOpcoesFicha& Opcoes)
{
  const QString codigo = Opcoes.CodigoPrd.trimmed();
  if (codigo.isEmpty())
    throw Exception(QStringLiteral("Informe o produto."));
  const QVariant id = ExecSQLValor(QStringLiteral("SELECT IDPRD FROM TPRD WHERE CODCOLIGADA = :1 AND CODIGOPRD = :2"),
                                   {CurrentCodColigada(), codigo}, QVariant());
  if (id.isNull())
    throw Exception(QStringLiteral("Produto não encontrado: %1").arg(codigo));
  if (!Opcoes.Inicio.isValid() || !Opcoes.Fim.isValid())
    throw Exception(QStringLiteral("Informe o período da ficha (data inicial e data final)."));
  // Equal dates pass: both ends belong to the period, which makes a one-day card possible.
  if (Opcoes.Inicio > Opcoes.Fim)
    throw Exception(QStringLiteral("A data inicial não pode ser maior que a data final."));
  if (Opcoes.Saldo < 1 || Opcoes.Saldo > 10)
    throw Exception(QStringLiteral("O saldo deve estar entre 1 e 10."));
  return id.toInt();
}

// Works in three passes: the last row before the period gives each location's opening balance, the
// rows inside the period give the lines and totals, and the names are looked up at the end, once
// per group.
TFichaEstoque LeFichaEstoque(const TOpcoesFicha& Opcoes)
{
  TFichaEstoque ficha;
  ficha.IdPrd = ValidaOpcoesFicha(Opcoes);
  const int coligada = CurrentCodColigada();
  ficha.CodigoPrd = Opcoes.CodigoPrd.trimmed();
  ficha.Nome = ExecSQLValor(QStringLiteral("SELECT NOMEFANTASIA FROM TPRD WHERE CODCOLIGADA = :1 AND IDPRD = :2"),
                            {coligada, ficha.IdPrd}, QString())
                   .toString();
  ficha.Saldo = Opcoes.Saldo;
  ficha.Inicio = Opcoes.Inicio;
  ficha.Fim = Opcoes.Fim;
  const QDateTime ini(Opcoes.Inicio, QTime(0, 0));
  // The upper limit is midnight of the day after the last one and is compared with "<", so
  // movements at any time of the last day are included. For an end date of 31 January the limit is
  // 1 February 00:00.
  const QDateTime depois(Opcoes.Fim.addDays(1), QTime(0, 0));
  // the optional branch and location, as parameters after the fixed ones
  QString filtro;
  // Values are matched to markers by order of appearance. The filter text therefore goes after the
  // fixed conditions and its values after the fixed values, in the same order; with only a
  // location chosen, :F2 takes the first extra value.
  QVariantList extras;
  if (Opcoes.CodFilial > 0) {
    filtro += QStringLiteral(" AND R.CODFILIAL = :F1");
    extras << Opcoes.CodFilial;
  }
  if (!Opcoes.CodLoc.trimmed().isEmpty()) {
    filtro += QStringLiteral(" AND R.CODLOC = :F2");
    extras << Opcoes.CodLoc.trimmed();
  }
  QMap<QPair<int, QString>, TGrupoFicha> grupos;
  // Finds the group of the current record's branch and location, or creates it on first sight.
  // Both passes go through here, so opening balance and period rows meet in the same group; the
  // map's key order also decides the order of the groups on the card.
  auto grupo = [&](TDataSet* D) -> TGrupoFicha& {
    const QPair<int, QString> chave(D->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                                    D->FieldByName(QStringLiteral("CODLOC"))->AsString());
    auto it = grupos.find(chave);
    if (it == grupos.end()) {
      it = grupos.insert(chave, TGrupoFicha());
      it->CodFilial = chave.first;
      it->CodLoc = chave.second;
    }
    return *it;
  };
  // the balance before the period: each location's last row dated before it
  struct TBase {
    int Filial;
    QString Loc;
    int Sequencial;
  };
  QList<TBase> bases;
  // The last row is the one with the highest SEQUENCIAL among those dated before the period, not
  // the one with the latest date. Only the keys are collected here; the rows themselves are
  // fetched afterwards, outside this query's callback.
  ForEachSQLRecord(QStringLiteral("SELECT R.CODFILIAL, R.CODLOC, MAX(R.SEQUENCIAL) SEQBASE FROM TRELSLD R WHERE "
                                  "R.CODCOLIGADA = :1 AND R.IDPRD = :2 AND R.SALDO = :3 AND R.DATAMOVIMENTO < :4") +
                       filtro + QStringLiteral(" GROUP BY R.CODFILIAL, R.CODLOC"),
                   QVariantList{coligada, ficha.IdPrd, Opcoes.Saldo, ini} + extras, [&](TDataSet* D) {
                     bases << TBase{D->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                                    D->FieldByName(QStringLiteral("CODLOC"))->AsString(),
                                    D->FieldByName(QStringLiteral("SEQBASE"))->AsInteger()};
                   });
  for (const TBase& b : bases)
    ForEachSQLRecord(QStringLiteral(
                         "SELECT R.CODFILIAL, R.CODLOC, R.SALDOMOV, R.CUSTOMEDMOV, R.TOTALMOV FROM TRELSLD R "
                         "WHERE R.CODCOLIGADA = :1 AND R.IDPRD = :2 AND R.SALDO = :3 AND R.CODFILIAL = :4 "
                         "AND R.CODLOC = :5 AND R.SEQUENCIAL = :6"),
                     {coligada, ficha.IdPrd, Opcoes.Saldo, b.Filial, b.Loc, b.Sequencial}, [&](TDataSet* D) {
                       TGrupoFicha& g = grupo(D);
                       // The closing figures start equal to the opening ones, so a location with
                       // no rows in the period still shows its balance: 50 before the period gives
                       // 50 at both ends.
                       g.SaldoAnterior = g.SaldoFinal = FchNum(D, "SALDOMOV");
                       g.CustoMedioAnterior = g.CustoMedioFinal = FchValor(D, "CUSTOMEDMOV");
                       g.TotalAnterior = g.TotalFinal = FchValor(D, "TOTALMOV");
                     });
  // Must be taken before the period is read: from then on grupo() also adds locations that have no
  // earlier row, and the two kinds could no longer be told apart.
  QMap<QPair<int, QString>, bool> comBase;
  for (auto it = grupos.cbegin(); it != grupos.cend(); ++it)
    comBase.insert(it.key(), true);
  // The LEFT JOIN keeps card rows whose IDMOV matches no movement; they simply come without type
  // and number. The order by SEQUENCIAL within each location is needed for the closing balance
  // taken below.
  ForEachSQLRecord(QStringLiteral(
                       "SELECT R.CODFILIAL, R.CODLOC, R.SEQUENCIAL, R.DATAMOVIMENTO, R.IDMOV, R.NSEQITMMOV, "
                       "R.SALDOANTERIOR, R.CUSTOMEDANTERIOR, R.TOTALANTERIOR, R.QTDEENTRADA, R.CUSTOUNITARIO, "
                       "R.TOTALENTRADA, R.QTDESAIDA, R.CUSTOMEDITEM, R.TOTALSAIDA, R.SALDOMOV, R.CUSTOMEDMOV, "
                       "R.TOTALMOV, M.CODTMV, M.NUMEROMOV FROM TRELSLD R LEFT JOIN TMOV M ON "
                       "M.CODCOLIGADA = R.CODCOLIGADA AND M.IDMOV = R.IDMOV WHERE R.CODCOLIGADA = :1 AND "
                       "R.IDPRD = :2 AND R.SALDO = :3 AND R.DATAMOVIMENTO >= :4 AND R.DATAMOVIMENTO < :5") +
                       filtro + QStringLiteral(" ORDER BY R.CODFILIAL, R.CODLOC, R.SEQUENCIAL"),
                   QVariantList{coligada, ficha.IdPrd, Opcoes.Saldo, ini, depois} + extras, [&](TDataSet* D) {
                     TGrupoFicha& g = grupo(D);
                     const QPair<int, QString> chave(g.CodFilial, g.CodLoc);
                     // a location without earlier rows starts from its first row's balance before
                     if (g.Linhas.isEmpty() && !comBase.value(chave)) {
                       g.SaldoAnterior = FchNum(D, "SALDOANTERIOR");
                       g.CustoMedioAnterior = FchValor(D, "CUSTOMEDANTERIOR");
                       g.TotalAnterior = FchValor(D, "TOTALANTERIOR");
                     }
                     TLinhaFicha l;
                     l.Data = D->FieldByName(QStringLiteral("DATAMOVIMENTO"))->AsDateTime();
                     l.IdMov = D->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
                     l.NSeqItmMov = D->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
                     l.CodTmv = D->FieldByName(QStringLiteral("CODTMV"))->AsString();
                     l.NumeroMov = D->FieldByName(QStringLiteral("NUMEROMOV"))->AsString();
                     l.QtdeEntrada = FchValor(D, "QTDEENTRADA");
                     l.CustoUnitario = FchValor(D, "CUSTOUNITARIO");
                     l.TotalEntrada = FchValor(D, "TOTALENTRADA");
                     l.QtdeSaida = FchValor(D, "QTDESAIDA");
                     l.CustoMedItem = FchValor(D, "CUSTOMEDITEM");
                     l.TotalSaida = FchValor(D, "TOTALSAIDA");
                     l.Saldo = FchNum(D, "SALDOMOV");
                     l.CustoMedio = FchValor(D, "CUSTOMEDMOV");
                     l.Total = FchValor(D, "TOTALMOV");
                     // An empty QVariant converts to 0, so an entry row adds nothing to the exits
                     // and an exit row nothing to the entries.
                     g.QtdeEntradas += l.QtdeEntrada.toDouble();
                     g.QtdeSaidas += l.QtdeSaida.toDouble();
                     g.ValorEntradas += Currency(l.TotalEntrada.toDouble());
                     g.ValorSaidas += Currency(l.TotalSaida.toDouble());
                     // Each row overwrites the closing figures, so the last in sequence remains.
                     // Opening at 100 with an entry of 30 and an exit of 20, the rows carry 130
                     // and 110, and the group closes at 110.
                     g.SaldoFinal = l.Saldo;
                     g.CustoMedioFinal = l.CustoMedio;
                     g.TotalFinal = l.Total;
                     g.Linhas << l;
                   });
  // Reached only when there is neither a row in the period nor an earlier balance; an earlier
  // balance alone is enough for a card.
  if (grupos.isEmpty())
    throw Exception(
        QStringLiteral("Não há movimentação nem saldo do produto na ficha física-financeira até o fim do período "
                       "informado."));
  for (TGrupoFicha& g : grupos) {
    g.NomeFilial = ExecSQLValor(QStringLiteral("SELECT NOME FROM GFILIAL WHERE CODCOLIGADA = :1 AND CODFILIAL = :2"),
                                {coligada, g.CodFilial}, QString())
                       .toString();
    g.NomeLoc =
        ExecSQLValor(QStringLiteral("SELECT NOME FROM TLOC WHERE CODCOLIGADA = :1 AND CODFILIAL = :2 AND CODLOC = :3"),
                     {coligada, g.CodFilial, g.CodLoc}, QString())
            .toString();
    ficha.Grupos << g;
  }
  return ficha;
}

QStringList LinhasFichaEstoque(const TFichaEstoque& Ficha)
{
  const TFchFormato f;
  // Costs and values are printed for slot 2 only. For the other slots dinheiro turns them into
  // nulls, so the columns stay in place but blank.
  const bool financeiro = Ficha.Saldo == 2;
  auto dinheiro = [financeiro](const QVariant& V) { return financeiro ? V : QVariant(); };
  QStringList out;
  out << QStringLiteral("Ficha Físico-Financeira");
  out << QStringLiteral("Produto: %1 - %2").arg(Ficha.CodigoPrd, Ficha.Nome);
  out << QStringLiteral("Saldo: %1    Período: %2 a %3")
             .arg(QString::number(Ficha.Saldo), FormatDateShort(Ficha.Inicio), FormatDateShort(Ficha.Fim));
  const QString faixa = QStringLiteral("---------------Entradas---------------");
  for (const TGrupoFicha& g : Ficha.Grupos) {
    out << QString();
    // Shows the code alone when the name is blank, which avoids a dangling " - ".
    auto nome = [](const QString& Codigo, const QString& Nome) {
      return Nome.trimmed().isEmpty() ? Codigo : Codigo + QStringLiteral(" - ") + Nome.trimmed();
    };
    out << QStringLiteral("Filial: %1    Local: %2")
               .arg(nome(QString::number(g.CodFilial), g.NomeFilial), nome(g.CodLoc, g.NomeLoc));
    out << FchInicio(QString()) + u' ' + faixa + u' ' + QStringLiteral("----------------Saídas----------------") +
               u' ' + QStringLiteral("----------------Saldo-----------------");
    out << FchInicio(QStringLiteral("Data       Movimento  Número")) +
               QStringLiteral(
                   "   Quantidade Custo Unit.         Total   Quantidade Custo Médio         Total"
                   "   Quantidade Custo Médio         Total");
    // The two empty blocks hold the entry and exit columns open, so the opening balance falls
    // under the balance heading.
    out << FchInicio(QStringLiteral("Saldo anterior")) + f.Bloco(QVariant(), QVariant(), QVariant()) +
               f.Bloco(QVariant(), QVariant(), QVariant()) +
               f.Bloco(g.SaldoAnterior, dinheiro(g.CustoMedioAnterior), dinheiro(g.TotalAnterior));
    // With a ten-character date, 10+1+10+1 = 22 characters come before the number, which is where
    // the heading places it; 10 remain for the number and the rest is cut.
    for (const TLinhaFicha& l : g.Linhas)
      out << FchInicio(FormatDateShort(l.Data.date()) + u' ' + l.CodTmv.left(10).leftJustified(10, u' ') + u' ' +
                       l.NumeroMov) +
                 f.Bloco(l.QtdeEntrada, dinheiro(l.CustoUnitario), dinheiro(l.TotalEntrada)) +
                 f.Bloco(l.QtdeSaida, dinheiro(l.CustoMedItem), dinheiro(l.TotalSaida)) +
                 f.Bloco(l.Saldo, dinheiro(l.CustoMedio), dinheiro(l.Total));
    // Quantities and values are sums over the period, while the balance block repeats the group's
    // closing figures. Unit costs are not summed, so their columns stay blank.
    out << FchInicio(QStringLiteral("Totais do período")) +
               f.Bloco(g.QtdeEntradas, QVariant(), dinheiro(g.ValorEntradas.ToDouble())) +
               f.Bloco(g.QtdeSaidas, QVariant(), dinheiro(g.ValorSaidas.ToDouble())) +
               f.Bloco(g.SaldoFinal, dinheiro(g.CustoMedioFinal), dinheiro(g.TotalFinal));
  }
  return out;
}

// Only prepares the report: the two callbacks print later, when the report runs. They hold their
// own copy of the lines but refer to R itself, so R must still exist then.
void MontaRelatorioFicha(TQXReportSystem& R, const TFichaEstoque& Ficha)
{
  const QStringList linhas = LinhasFichaEstoque(Ficha);
  R.Printer()->SelectPaper(QStringLiteral("A4"));
  // A full row is 32 + 3 x 39 = 149 characters, which the landscape page has to hold in the
  // header's 8-point font.
  R.Printer()->Orientation = poLandScape;
  R.TituloPreview = QStringLiteral("Ficha Físico-Financeira");
  // the title and the product open every page
  R.OnPrintHeader = [&R, linhas](TReportSystem*) {
    // The columns are aligned with spaces, so the font must be a fixed-pitch one.
    R.SetFonte(QStringLiteral("Courier New"), 8);
    R.Home();
    R.SetNegrito(true);
    for (int i = 0; i < kFchLinhasTitulo && i < linhas.size(); ++i)
      R.ImprimeLinha(linhas.at(i));
    R.SetNegrito(false);
  };
  R.OnPrint = [&R, linhas](TReportSystem*) {
    for (int i = kFchLinhasTitulo; i < linhas.size(); ++i) {
      const QString& l = linhas.at(i);
      // These prefixes must match the ones LinhasFichaEstoque writes; if its wording changes, the
      // location headings and totals lose their bold without any error.
      const bool destaque = l.startsWith(QLatin1String("Filial: ")) || l.startsWith(QLatin1String("Totais"));
      R.SetNegrito(destaque);
      R.ImprimeLinha(l);
      R.SetNegrito(false);
    }
  };
}

void ImprimeFichaEstoque(const TOpcoesFicha& Opcoes, bool Visualizar)
{
  // Checked before the replay, so that a wrong period or slot does not first set off a
  // recalculation. LeFichaEstoque checks again for callers that go to it directly.
  ValidaOpcoesFicha(Opcoes);
  if (Opcoes.Regerar) {
    const QString codigo = Opcoes.CodigoPrd.trimmed();
    // The same code as first and last limits the run to this product. RegerarSoFicha is false, so
    // balances and costs are replayed too, not just the card rewritten.
    RegeraSaldosECustos(QStringLiteral("F"), codigo, codigo, Opcoes.Saldo, false, false, true, false, false, false,
                        nullptr, true, QStringLiteral("0"), nullptr);
    // a card read after a failed replay would show balances the run did not write
    if (UltimaRegeracaoComErros())
      throw Exception(
          QStringLiteral("A regeração de saldos e custos do produto apresentou erros. A ficha física-financeira não "
                         "será impressa."));
  }
  const TFichaEstoque ficha = LeFichaEstoque(Opcoes);
  TQXReportSystem r;
  MontaRelatorioFicha(r, ficha);
  if (Visualizar) {
    r.ShowSetup = false;
    r.DefaultDest = r.ReportDest = rdPreview;
  }
  r.Executa();
}
