/*
 * Keeps one current fiscal year per branch key in a list whose entry text is the key written as a
 * number. GetExercicio answers from the list or queries by date, and CarregaExercicio queries by
 * id; both store the row through AdicionaExercicio, which replaces the key's entry and moves the
 * reference date. GetIdExercicio, GetMascara and DescricaoExercicio load no year, so their answers
 * depend on an earlier load.
 */
#include "TBExercicioNatureza.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <memory>

namespace {

QString ExercicioMascaraModulo()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // The fixed mask serves while there are no current parameters.
  return p ? p->MascNatureza() : QStringLiteral("#.##.###");
}

[[noreturn]] void ExercicioNaoEncontrado() { throw Exception(QStringLiteral("Exercício fiscal não encontrado.")); }

}  // namespace

TExercicioNatureza* ExercicioNatureza()
{
  static TExercicioNatureza lista;
  return &lista;
}

int TExercicioNatureza::ChaveFilial(int CodFilial) const
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Branch 3 gives key 3 when natures are per branch, otherwise 0, so that all branches share one
  // entry. Missing parameters count as not per branch.
  return p && p->NaturezaPorFilial() ? CodFilial : 0;
}

int TExercicioNatureza::IndiceChave(int Chave) const { return IndexOf(QString::number(Chave)); }

bool TExercicioNatureza::ExisteExercicio(int CodFilial) const { return IndiceChave(ChaveFilial(CodFilial)) >= 0; }

TItemExercicioNatureza* TExercicioNatureza::GetItem(int Index) const
{
  return static_cast<TItemExercicioNatureza*>(Objects(Index));
}

TItemExercicioNatureza* TExercicioNatureza::GetExercicio(int CodFilial, bool Forca)
{
  // A listed year wins even when Forca is set; Forca only affects which date is searched.
  if (const int i = IndiceChave(ChaveFilial(CodFilial)); i >= 0)
    return GetItem(i);
  QDateTime data = FDataReferencia;
  if (Forca || !data.isValid())
    data = QDateTime(MdDadosApp()->GetDataBase(), QTime(0, 0));
  TItemExercicioNatureza* item = CarregaPorData(CodFilial, data);
  return item;
}

TItemExercicioNatureza* TExercicioNatureza::CarregaPorData(int CodFilial, const QDateTime& Data)
{
  const int chave = ChaveFilial(CodFilial);
  // Both ends are inclusive, so the date is bound twice: a year from 01/01 to 31/12 matches 31/12
  // at midnight.
  QString sql = QStringLiteral(
      "select * from DEXERCICIONATUREZA where CODCOLIGADA = :l and DATAINICIAL <= :2 and DATAFINAL >= :3 ");
  // Global years may have a NULL branch, which an equality test never matches, so key 0 needs the
  // extra condition.
  sql +=
      chave != 0 ? QStringLiteral("and CODFILIAL = :4") : QStringLiteral("and (CODFILIAL = :4  or CODFILIAL IS NULL)");
  // several years holding the date: the one that starts last
  sql += QStringLiteral(" order by DATAINICIAL desc, ID_EXERCICIO desc");
  const auto q = OpenSQLQuery(sql, {MdDadosApp()->GetCodColigada(), Data, Data, chave});
  // Raising before AdicionaExercicio leaves the list and the reference date as they were.
  if (q->IsEmpty())
    ExercicioNaoEncontrado();
  return GetItem(AdicionaExercicio(q.get()));
}

void TExercicioNatureza::CarregaExercicio(int IdExercicio)
{
  const auto q =
      OpenSQLQuery(QStringLiteral("select * from DEXERCICIONATUREZA where CODCOLIGADA = :l and ID_EXERCICIO = :2"),
                   {MdDadosApp()->GetCodColigada(), IdExercicio});
  if (q->IsEmpty())
    ExercicioNaoEncontrado();
  AdicionaExercicio(q.get());
}

int TExercicioNatureza::AdicionaExercicio(TDataSet* Linha)
{
  auto item = std::make_unique<TItemExercicioNatureza>();
  item->ID_EXERCICIO = Linha->FieldByName(QStringLiteral("ID_EXERCICIO"))->AsInteger();
  item->CODFILIAL = Linha->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  item->DESCRICAO = Linha->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
  item->DATAINICIAL = Linha->FieldByName(QStringLiteral("DATAINICIAL"))->AsDateTime();
  item->DATAFINAL = Linha->FieldByName(QStringLiteral("DATAFINAL"))->AsDateTime();
  // The key comes from the row's own branch, not from the one the caller asked for.
  const QString chave = QString::number(item->CODFILIAL);
  // A key has one entry, so the old year goes before the new one is added. Do not keep an item
  // pointer across a load of the same key.
  if (const int i = IndexOf(chave); i >= 0)
    LiberaObjetoIndice(*this, i);
  // Later searches follow this year: after loading one that starts on 01/01/2024, another branch
  // requested without Forca gets its year containing that date.
  FDataReferencia = item->DATAINICIAL;
  return AddObject(chave, item.release());
}

void TExercicioNatureza::Limpa()
{
  // With no valid reference date, the next GetExercicio that has to load starts from the working
  // date.
  FDataReferencia = QDateTime();
  // Must precede Clear, while the entries still hold their object pointers.
  LiberaObjetosLista(*this);
  Clear();
}

int TExercicioNatureza::GetIdExercicio(int CodFilial) const
{
  const int i = IndiceChave(ChaveFilial(CodFilial));
  return i >= 0 ? GetItem(i)->ID_EXERCICIO : 0;
}

QString TExercicioNatureza::GetMascara(int CodFilial) const
{
  const int i = IndiceChave(ChaveFilial(CodFilial));
  return i >= 0 ? GetMascaraNatureza(GetItem(i)) : ExercicioMascaraModulo();
}

QString TExercicioNatureza::DescricaoExercicio(int CodFilial) const
{
  const int i = IndiceChave(ChaveFilial(CodFilial));
  // A missing year gives a text here instead of the exception that GetExercicio raises.
  if (i < 0)
    return QStringLiteral("Exercício Inexistente!");
  const TItemExercicioNatureza* e = GetItem(i);
  const QString data = QStringLiteral("dd/MM/yyyy");
  // Shows the branch asked for, not the key: branch 3 is shown as 3 even when the year is listed
  // under 0.
  return QStringLiteral("Exercício Fiscal Corrente: \r\rCód. Filial\t: ") + QString::number(CodFilial) +
         QStringLiteral("\rDescrição\t: ") + e->DESCRICAO + QStringLiteral("\rPeríodo  \t: ") +
         e->DATAINICIAL.date().toString(data) + QStringLiteral(" a ") + e->DATAFINAL.date().toString(data);
}

QString GetMascaraNatureza(TItemExercicioNatureza* Item)
{
  // An empty mask stands for not read yet; the value found is kept in the item for later calls.
  if (!Item->MASCARATABELANAT.isEmpty())
    return Item->MASCARATABELANAT;
  const int coligada = MdDadosApp()->GetCodColigada();
  const QVariant v =
      Item->CODFILIAL != 0
          ? ExecSQLValor(QStringLiteral(" select  MASCARATABELANAT  from DEXERCICIONATUREZA (nolock) where "
                                        "CODCOLIGADA = :CODCOLIGADA  and CODFILIAL     = :CODFILIAL  and ID_EXERCICIO  "
                                        "= :ID_EXERCICIO"),
                         {coligada, Item->CODFILIAL, Item->ID_EXERCICIO}, ExercicioMascaraModulo())
          : ExecSQLValor(QStringLiteral(" select  MASCARATABELANAT  from DEXERCICIONATUREZA (nolock) where "
                                        "CODCOLIGADA = :CODCOLIGADA  and CODFILIAL     IS NULL         and "
                                        "ID_EXERCICIO  = :ID_EXERCICIO"),
                         {coligada, Item->ID_EXERCICIO}, ExercicioMascaraModulo());
  Item->MASCARATABELANAT = v.toString();
  return Item->MASCARATABELANAT;
}
