/*
 * Wires up the detail datasets of an entry: the debit and credit accounting lines, their
 * apportionment, the shares by cost centre and department, and the taxes. LigaEventosDetalhes
 * builds the two totals datasets before it attaches the handlers that use them, and has to run
 * before the lines are opened. Posting or deleting an accounting line leads to TotalAposMudanca,
 * which sums that side at once or, while FAdiaTotais is on, only marks it for later. The
 * difference between the sides then suggests the amount of the next line. The last methods settle
 * the income tax code and rebuild the accounting lines.
 */
#include "PEDadosApp.h"
#include "PEmLanBase.h"
#include "PEuFormatos.h"
#include "PEuLancamento.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuRetencao.h"
#include "PEuUtil.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "QXSMidas.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QVarLengthArray>

namespace {

TField* DetCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

// A total already holding Valor is left as it is: writing it again would only recalculate it.
void PoeTotal(TField* Total, Currency Valor)
{
  if (!Total->IsNull() && ValorMoeda(Total) == Valor)
    return;
  Total->SetAsCurrency(Valor);
}

int DetDecimais() { return ParametrosPecuno()->NumCasasDecimais; }

TQXSClientDataSet* CriaTotais(QObject* Dono, const char* Nome)
{
  auto* t = new TQXSClientDataSet(Dono);
  t->setObjectName(QString::fromLatin1(Nome));
  for (const char* n : {"TotalDeb", "TotalCred", "Diferenca"}) {
    auto* f = new TCurrencyField(t);
    f->FieldName = QString::fromLatin1(n);
    f->setObjectName(QString::fromLatin1(Nome) + f->FieldName);
    if (f->FieldName == u"Diferenca")
      f->FieldKind = fkCalculated;
    f->SetDataSet(t);
  }
  t->OnCalcFields = [](TDataSet* D) {
    DetCampo(D, "Diferenca")
        ->SetAsCurrency(DetCampo(D, "TotalDeb")->AsCurrency() - DetCampo(D, "TotalCred")->AsCurrency());
  };
  t->CreateDataSet();
  return t;
}

// A calculated field of the apportionment grids.
void CampoCalculado(TDataSet* D, TField* F, const char* Nome, const QString& Rotulo)
{
  F->FieldName = QString::fromLatin1(Nome);
  F->setObjectName(D->Name() + F->FieldName);
  F->FieldKind = fkCalculated;
  F->DisplayLabel = Rotulo;
  F->SetDataSet(D);
}

void DetEsvazia(TDataSet* D)
{
  D->First();
  // Delete moves on to a neighbouring row by itself, so the loop ends on IsEmpty and needs no
  // Next.
  while (!D->IsEmpty())
    D->Delete();
}

// Rounds the filled money fields of the row.
void ArredondaValores(TDataSet* D) { ArredondaCamposValor(D, DetDecimais()); }

}  // namespace

// Looks up the account texts when the line is new or its account changed; an account's
// texts are read once while the same entry is being typed (or while the module keeps them
// for a run of entries).
void TfPEmLanBase::BuscaConta(TDataSet* D, const char* Coligada, const char* Conta, const QString& Tabela,
                              std::initializer_list<const char*> Colunas)
{
  TField* col = DetCampo(D, Coligada);
  TField* conta = DetCampo(D, Conta);
  if (D->State() != dsInsert && col->Value() == col->OldValue() && conta->Value() == conta->OldValue())
    return;
  // the account this dataset's lines looked up last, while its texts are kept: without the key
  const QVariant& valorCol = D->FieldValueRef(col);
  const QVariant& valorConta = D->FieldValueRef(conta);
  // The stored TField pointers are used only while the dataset's field list is still the
  // generation they were taken from.
  const quint64 geracao = D->Fields()->Generation();
  // Compares the addresses of the names, not their letters. A mismatch costs just the shortcut,
  // because the search in FTextosConta follows.
  const auto mesmasColunas = [&Colunas](const QList<const char*>& Guardadas) {
    return std::equal(Colunas.begin(), Colunas.end(), Guardadas.cbegin(), Guardadas.cend());
  };
  for (const TUltimaConta& u : std::as_const(FUltimasContas))
    if (u.DataSet == D && u.Geracao == geracao && u.Coligada == valorCol && u.Conta == valorConta &&
        u.Tabela == Tabela && mesmasColunas(u.Colunas)) {
      // a copy: a text's events may look another account up
      const QList<TField*> campos = u.Campos;
      const QStringList textos = u.Textos;
      for (qsizetype i = 0; i < campos.size(); ++i)
        campos.at(i)->SetValue(textos.at(i));
      return;
    }
  // the texts the line has, read by one statement; the key holds the table, the columns and
  // the account, made without a list of names
  QVarLengthArray<TField*, 4> campos;
  QVarLengthArray<const char*, 4> colunas;
  QString chave;
  chave.reserve(Tabela.size() + 64);
  chave.append(Tabela);
  for (const char* c : Colunas)
    if (TField* f = D->FindFieldLatin1(c)) {
      campos << f;
      colunas << c;
      chave.append(QChar(1)).append(QLatin1StringView(c));
    }
  if (campos.isEmpty())
    return;
  // The separators keep coligada 1 with account 12 apart from coligada 11 with account 2, which
  // would both read 112 without them.
  chave.append(QChar(2)).append(col->AsString()).append(QChar(1)).append(conta->AsString());
  auto it = FTextosConta.constFind(chave);
  if (it == FTextosConta.cend()) {
    QStringList nomes;
    for (const char* c : colunas)
      nomes << QString::fromLatin1(c);
    // read once while an operation keeps its reads; else a row of texts read without a query
    // object
    const QString sql = QStringLiteral("SELECT %1 FROM %2 (NOLOCK) WHERE CODCOLIGADA=:P1 AND CODCONTA=:P2")
                            .arg(nomes.join(QStringLiteral(", ")), Tabela);
    const QVariantList valores{col->Value(), conta->AsString()};
    QVariantList linha;
    if (TLeiturasOperacao::Ativa())
      linha = LinhaDaOperacao(sql, valores);
    else
      linha = SelectSQLRowsDB(nullptr, sql, valores, 1).value(0);
    // An account that is not found, or a null column, gives empty texts. These are stored as well,
    // so the line's old texts are cleared and the same failed search is not repeated.
    QStringList textos;
    for (qsizetype i = 0; i < campos.size(); ++i)
      textos << (i >= linha.size() || linha.at(i).isNull() ? QString() : linha.at(i).toString());
    it = FTextosConta.insert(chave, textos);
  }
  TUltimaConta u{D,
                 geracao,
                 Tabela,
                 QList<const char*>(Colunas),
                 valorCol,
                 valorConta,
                 QList<TField*>(campos.cbegin(), campos.cend()),
                 *it};
  // One entry is kept per dataset and table, and four in all, the oldest leaving first.
  FUltimasContas.removeIf([D, &Tabela](const TUltimaConta& U) { return U.DataSet == D && U.Tabela == Tabela; });
  if (FUltimasContas.size() >= 4)
    FUltimasContas.removeFirst();
  FUltimasContas.append(u);
  // The texts are written last and from the local u, because a field's events may call BuscaConta
  // again and change both stores.
  for (qsizetype i = 0; i < campos.size(); ++i)
    campos.at(i)->SetValue(u.Textos.at(i));
}

void TfPEmLanBase::LigaEventosDetalhes()
{
  TTotaisInclusao = CriaTotais(this, "TTotaisInclusao");
  TTotaisBaixa = CriaTotais(this, "TTotaisBaixa");
  for (TQXSQuery* q : {qLanRatCCu, qLanRatDep}) {
    CampoCalculado(q, new TSmallintField(q), "Icone", QStringLiteral("Icone "));
    CampoCalculado(q, new TCurrencyField(q), "PERCENTUAL", QStringLiteral("Percentual"));
    q->OnCalcFields = [this](TDataSet* D) {
      // The share is measured against VALORBAIXADO when the parameter asks for it and STATUSLAN is
      // 1, otherwise against VALORORIGINAL: 25.00 of 200.00 shows 12.5. Without a positive base
      // the percentage stays empty, which also avoids a division by zero.
      const bool porBaixado =
          ParametrosPecuno()->ConsisteRatPorValorBx && DetCampo(qLan, "STATUSLAN")->AsInteger() == 1;
      const Currency base =
          qLan->Active() ? ValorMoeda(DetCampo(qLan, porBaixado ? "VALORBAIXADO" : "VALORORIGINAL")) : Currency();
      TField* perc = DetCampo(D, "PERCENTUAL");
      if (base > Currency())
        perc->SetAsCurrency(ValorMoeda(DetCampo(D, "VALOR")) * Currency(100) / base);
      else
        perc->Clear();
    };
  }
  const auto formata = [](TDataSet* D) { FormataCamposValor(D, DetDecimais()); };
  for (TQXSQuery* q : {qLanRat, qLanRatCCu, qLanRatDep, qTrbLan})
    q->AfterOpen = formata;
  // Side 1 is debit and side 2 credit, the same numbers TIPO carries. The handlers capture the
  // side by value, as the loop variable is gone when the event fires.
  for (int lado : {1, 2}) {
    TQXSQuery* q = lado == 1 ? qLanContDeb : qLanContCred;
    q->AfterOpen = [this, formata](TDataSet* D) {
      formata(D);
      SomaTotal(D);
    };
    q->AfterScroll = [this, lado](TDataSet* D) { qLanContAfterScroll(D, lado); };
    q->OnNewRecord = [this, lado](TDataSet* D) { qLanContNewRecord(D, lado); };
    q->BeforePost = [this](TDataSet* D) { qLanContBeforePost(D); };
    q->AfterPost = [this](TDataSet* D) { TotalAposMudanca(D); };
    q->AfterDelete = [this](TDataSet* D) { TotalAposMudanca(D); };
    // a line appended next to ones posted meanwhile finds their total summed
    q->BeforeInsert = [this](TDataSet* D) {
      if (TotalPendente(D) && D->State() == dsBrowse)
        SomaTotaisPendentes();
    };
    q->BeforeDelete = [this](TDataSet* D) { qLanContBeforeDelete(D); };
    q->BeforeCancel = [this](TDataSet* D) { qLanContDebBeforeCancel(D); };
  }
  qLanRat->OnNewRecord = [this](TDataSet* D) { qLanRatNewRecord(D); };
  qLanRat->BeforePost = [this](TDataSet* D) { qLanRatBeforePost(D); };
  qLanRatCCu->OnNewRecord = [this](TDataSet* D) { qLanRatCCuNewRecord(D); };
  qLanRatDep->OnNewRecord = [this](TDataSet* D) { qLanRatDepNewRecord(D); };
  qLanRatCCu->BeforePost = [this](TDataSet* D) { qLanRatBeforePostRateio(D, true); };
  qLanRatDep->BeforePost = [this](TDataSet* D) { qLanRatBeforePostRateio(D, false); };
  qTrbLan->OnNewRecord = [this](TDataSet* D) { qTrbLanNewRecord(D); };
  qTrbLan->BeforeInsert = [this](TDataSet* D) { qTrbLanBeforeInsert(D); };
  qTrbLan->BeforePost = [this](TDataSet* D) { qTrbLanBeforePost(D); };
  qTrbLan->AfterScroll = [this](TDataSet* D) { qTrbLanAfterScroll(D); };
}

void TfPEmLanBase::AplicaRegrasCampos() { FLancamento->HabilitaCampos(); }

// Lines whose INCOUBX is 4, empty or absent count in the inclusion totals, and other values in
// TTotaisBaixa. The answer depends on the current row, so it can change as the cursor moves.
TQXSClientDataSet* TfPEmLanBase::Totais(TDataSet* Linhas) const
{
  TField* f = Linhas->FindFieldLatin1("INCOUBX");
  const int incOuBx = f && !f->IsNull() ? f->AsInteger() : 4;
  return incOuBx == 4 ? TTotaisInclusao : TTotaisBaixa;
}

bool& TfPEmLanBase::TotalPendente(TDataSet* Linhas) { return FTotalPendente[Linhas == qLanContCred ? 1 : 0]; }

int TfPEmLanBase::TipoLinhas(TDataSet* Linhas) const
{
  return Linhas->IsEmpty() ? (Linhas == qLanContDeb ? 1 : 2) : DetCampo(Linhas, "TIPO")->AsInteger();
}

void TfPEmLanBase::SomaTotal(TDataSet* Linhas)
{
  TotalPendente(Linhas) = false;
  if (PoeSomaTotal(Linhas) && Linhas->AfterScroll && !Linhas->IsEmpty())
    Linhas->AfterScroll(Linhas);
}

void TfPEmLanBase::TotalAposMudanca(TDataSet* Linhas)
{
  if (!FAdiaTotais) {
    SomaTotal(Linhas);
    return;
  }
  // Posting ten lines with a sum after each would pass 1 + 2 + ... + 10 = 55 rows; marking the
  // side lets one later walk of 10 do. The totals row is still put in insert, as the sum would
  // have left it.
  TotalPendente(Linhas) = true;
  TQXSClientDataSet* t = Totais(Linhas);
  if (t->State() != dsInsert)
    t->Append();
  // the scroll handler runs as the sum would have run it, for the line the lines stay on
  const int tipo = TipoLinhas(Linhas);
  if ((tipo == 1 || tipo == 2) && Linhas->AfterScroll && !Linhas->IsEmpty())
    Linhas->AfterScroll(Linhas);
}

// Exceto stays marked: SugereValorLinha passes the dataset that has a row being inserted, whose
// sum must wait.
void TfPEmLanBase::SomaTotaisPendentes(TDataSet* Exceto)
{
  for (TDataSet* d : {static_cast<TDataSet*>(qLanContDeb), static_cast<TDataSet*>(qLanContCred)}) {
    bool& pendente = TotalPendente(d);
    if (!pendente || d == Exceto)
      continue;
    pendente = false;
    if (d->Active() && d->State() == dsBrowse)
      PoeSomaTotal(d);
  }
}

void TfPEmLanBase::SetAdiaTotais(bool Valor)
{
  // The sums come before the marks are cleared, or SomaTotaisPendentes would find nothing to do.
  if (!Valor && FAdiaTotais)
    SomaTotaisPendentes();
  FAdiaTotais = Valor;
  if (!Valor)
    FTotalPendente[0] = FTotalPendente[1] = false;
}

// Returns false, with no total written, when TIPO is neither 1 nor 2; SomaTotal then leaves the
// scroll handler alone too.
bool TfPEmLanBase::PoeSomaTotal(TDataSet* Linhas)
{
  TQXSClientDataSet* t = Totais(Linhas);
  if (t->State() != dsInsert)
    t->Append();
  const int tipo = TipoLinhas(Linhas);
  if (tipo != 1 && tipo != 2)
    return false;
  // the sum walks the lines back to the current one: the line's scroll handler runs once,
  // for the line it ends on, instead of for every line passed
  Currency soma;
  {
    struct TSemRolagem {
      TDataSet* D;
      TDataSetNotifyEvent Antes;
      ~TSemRolagem() { D->AfterScroll = Antes; }
    } semRolagem{Linhas, Linhas->AfterScroll};
    Linhas->AfterScroll = nullptr;
    // lines without rows sum to nothing without walking them
    if (Linhas->State() != dsBrowse || !Linhas->IsEmpty())
      soma = PEuUtil::SomaCampo(Linhas, QStringLiteral("VALOR"));
  }
  PoeTotal(DetCampo(t, tipo == 1 ? "TotalDeb" : "TotalCred"), soma);
  return true;
}

void TfPEmLanBase::ZeraTotais(TDataSet* Totais)
{
  if (Totais->State() != dsEdit && Totais->State() != dsInsert && Totais->State() != dsSetKey)
    return;
  PoeTotal(DetCampo(Totais, "TotalDeb"), Currency());
  PoeTotal(DetCampo(Totais, "TotalCred"), Currency());
}

void TfPEmLanBase::SugereValorNovaLinha(TDataSet* Linhas) { SugereValorLinha(Linhas, Linhas == qLanContCred ? 2 : 1); }

// Suggests the amount that balances the entry. With debits of 150.00 and credits of 100.00 the
// difference is 50.00, so a new credit line gets 50.00 and a new debit line gets zero rather than
// a negative amount.
void TfPEmLanBase::SugereValorLinha(TDataSet* Linhas, int Lado)
{
  // the other side's lines posted meanwhile are summed first; a new line of this side is
  // appended with its side summed (before the insertion)
  SomaTotaisPendentes(Linhas);
  TQXSClientDataSet* t = Totais(Linhas);
  TField* valor = DetCampo(Linhas, "VALOR");
  const bool semTotais = t->State() != dsInsert && t->IsEmpty();
  const Currency dif = semTotais ? Currency() : DetCampo(t, "Diferenca")->AsCurrency();
  // A zero difference means either that nothing was entered or that the sides balance. An empty
  // dataset gets the entry's full amount, and a line added to a balanced pair gets zero.
  if (dif == Currency()) {
    // the new row is not counted: the dataset had no rows when only it is there
    const bool vazio = Linhas->RecordCount() <= (Linhas->State() == dsInsert ? 1 : 0);
    valor->SetAsCurrency(vazio ? DetCampo(qLan, "VALORORIGINAL")->AsCurrency() : Currency());
  } else if (Lado == 1)
    valor->SetAsCurrency(dif < Currency() ? -dif : Currency());
  else
    valor->SetAsCurrency(dif > Currency() ? dif : Currency());
}

void TfPEmLanBase::qLanContNewRecord(TDataSet* D, int Lado)
{
  DetCampo(D, "COMPLHISTORICO")->EditMask.clear();
  static const QStringList nomes{"CODCOLIGADA", "IDLAN", "TIPO", "INCOUBX", "IDLANCONT", "ATIVO"};
  FLancamento->DefineCamposNaoCopiados(D, nomes);
  // IncOuBxNovaLinha must be set before the line is appended. The suggestion comes after this call
  // because Totais picks its dataset by the INCOUBX of the new row.
  FLancamento->NovoLancamentoContabil(Lado, IncOuBxNovaLinha);
  if (!ValorLinhaDado)
    SugereValorLinha(D, Lado);
}

void TfPEmLanBase::qLanContBeforePost(TDataSet* D)
{
  BuscaConta(D, "CODCOLCONTA", "CODCONTA", QStringLiteral("CCONTA"), {"REDUZIDO", "DESCRICAO"});
  ArredondaValores(D);
}

void TfPEmLanBase::qLanContAfterScroll(TDataSet* D, int Lado)
{
  // Remembered for qLanRatNewRecord, which creates its row for the side scrolled last.
  LadoContabil = Lado;
  if (!D->IsEmpty() && qLanRat->Active())
    FLancamento->FiltraRateioContabil(Lado);
  DetCampo(D, "COMPLHISTORICO")->EditMask.clear();
}

void TfPEmLanBase::qLanContBeforeDelete(TDataSet* D)
{
  if (!qLanRat->Active())
    return;
  // The filter may still be on the other side's line, and emptying qLanRat then would delete the
  // wrong rows.
  FLancamento->FiltraRateioContabil(D == qLanContDeb ? 1 : 2);
  DetEsvazia(qLanRat);
}

void TfPEmLanBase::qLanContDebBeforeCancel(TDataSet* D)
{
  // Only a line that was never posted loses its apportionment; cancelling a change to an existing
  // line keeps it.
  if (D->State() == dsInsert && qLanRat->Active())
    DetEsvazia(qLanRat);
}

void TfPEmLanBase::qLanRatNewRecord(TDataSet*)
{
  static const QStringList nomes{"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "CODCOLCONTA", "CODCONTA"};
  FLancamento->DefineCamposNaoCopiados(qLanRat, nomes);
  FLancamento->NovoRateioContabil(LadoContabil);
}

void TfPEmLanBase::qLanRatBeforePost(TDataSet* D)
{
  BuscaConta(D, "CODCOLCONTAGER", "CODCONTAGER", QStringLiteral("CGERENCIA"), {"REDUZIDO"});
  FLancamento->ConsisteRateioContabil();
  ArredondaValores(D);
}

void TfPEmLanBase::qLanRatCCuNewRecord(TDataSet* D)
{
  static const QStringList nomes{"CODCOLIGADA", "IDLAN"};
  FLancamento->DefineCamposNaoCopiados(D, nomes);
  FLancamento->PreencheChavesRateioCCusto(qLan, D);
  DetCampo(D, "IDRATCCU")->SetValue(ProximoIdLan(0, QStringLiteral("IDRATCCU")));
}

void TfPEmLanBase::qLanRatDepNewRecord(TDataSet* D)
{
  static const QStringList nomes{"CODCOLIGADA", "IDLAN"};
  FLancamento->DefineCamposNaoCopiados(D, nomes);
  FLancamento->PreencheChavesRateioDepto(qLan, D);
}

void TfPEmLanBase::qLanRatBeforePostRateio(TDataSet* D, bool CCusto)
{
  if (CCusto)
    FLancamento->ConsisteRateioCCusto(D);
  else
    FLancamento->ConsisteRateioDepto(D);
  ArredondaValores(D);
}

void TfPEmLanBase::qTrbLanNewRecord(TDataSet* D)
{
  static const QStringList nomes{"CODCOLIGADA", "IDTRBLAN", "IDLAN"};
  FLancamento->DefineCamposNaoCopiados(D, nomes);
  // The tax row takes its keys from the current row of qLan, so the entry must have its IDLAN
  // before a tax is added.
  DetCampo(D, "CODCOLIGADA")->SetValue(DetCampo(qLan, "CODCOLIGADA")->Value());
  DetCampo(D, "IDLAN")->SetValue(DetCampo(qLan, "IDLAN")->Value());
  DetCampo(D, "IDTRBLAN")->SetValue(ProximoIdLan(0, QStringLiteral("IDTRBLAN")));
}

void TfPEmLanBase::qTrbLanBeforeInsert(TDataSet*)
{
  // the party is checked once while the same entry is being typed
  const QString chave = DetCampo(qLan, "CODCOLCFO")->AsString() + QChar(1) + DetCampo(qLan, "CODCFO")->AsString();
  if (FCliForTributos == chave)
    return;
  // as the entry's post read the party, while the same entry is being typed
  if (FLancamento->TributosCliForDe == chave)
    ConsisteTipoPessoaSimplesCliFor(FLancamento->TributosCliFor);
  else
    LeTipoPessoaSimplesCliFor(DetCampo(qLan, "CODCOLCFO")->AsInteger(), DetCampo(qLan, "CODCFO")->AsString());
  // Stored only after the check, so that if it raises an exception the next insertion checks the
  // same party again.
  FCliForTributos = chave;
}

void TfPEmLanBase::qTrbLanBeforePost(TDataSet* D)
{
  // The test is on the rounded value: with two decimals 0.004 becomes 0.00 and is refused, as is a
  // negative amount.
  if (ArredondaPara(DetCampo(D, "VALOR")->AsCurrency(), DetDecimais()) < Currency::FromRaw(100)) {
    // The row is cancelled before the exception, so the dataset does not stay in insert or edit
    // with a refused tax.
    D->Cancel();
    throw Exception(QStringLiteral("Não é permitido registrar valor para tributo igual a zero."));
  }
  if (DetCampo(D, "CODRETENCAO")->AsString().trimmed().isEmpty()) {
    D->Cancel();
    throw Exception(QStringLiteral("Não é permitido incluir tributo sem Código de Receita preenchido."));
  }
}

void TfPEmLanBase::qTrbLanAfterScroll(TDataSet* D)
{
  if (qLan->Active() && !qLan->IsEmpty())
    FLancamento->HabilitaCamposTributo(qLan, D);
}

// Settles CLASSIFICACAO and CODRECEITA by whether the party requires withholding. If so, 5 is
// written and AtualizaIRRF fills the results. If not, the results stay empty, a 5 is replaced
// through GravaClassificacao(0), a 10 becomes 9, and CODRECEITA is emptied unless the
// classification is 13.
void TfPEmLanBase::CalculaCodReceita(Currency& ValorIR, Currency& Deducao, bool ApenasPessoaFisica, QChar& TipoPessoa)
{
  ValorIR = Currency();
  Deducao = Currency();
  TipoPessoa = QChar();
  // the posts below neither raise the plug-in event nor run the entry checks
  struct Restaura {
    TDataSet* d;
    TDataSetNotifyEvent antes;
    ~Restaura() { d->BeforePost = antes; }
  } restaura{qLan, qLan->BeforePost};
  // Restaura is built before this line, so it holds the real handler and puts it back on return or
  // exception.
  qLan->BeforePost = nullptr;
  if (ExigeRetencaoCliFor(qLan, nullptr, ApenasPessoaFisica)) {
    FLancamento->GravaClassificacao(5);
    ConsisteParametrosIR();
    FLancamento->AtualizaIRRF(ValorIR, Deducao, QDate(), true, TipoPessoa);
    return;
  }
  const int classificacao = DetCampo(qLan, "CLASSIFICACAO")->AsInteger();
  if (classificacao == 5)
    FLancamento->GravaClassificacao(0);
  else if (classificacao == 10) {
    // written as such: the combining rule would keep 10 and the withholding with it
    if (qLan->State() != dsEdit && qLan->State() != dsInsert)
      qLan->Edit();
    DetCampo(qLan, "CLASSIFICACAO")->SetAsInteger(9);
    qLan->Post();
  }
  // Read again because the lines above may have changed it: a 10 that became 9 loses its
  // CODRECEITA here.
  if (DetCampo(qLan, "CLASSIFICACAO")->AsInteger() != 13) {
    if (qLan->State() != dsEdit && qLan->State() != dsInsert)
      qLan->Edit();
    DetCampo(qLan, "CODRECEITA")->Clear();
    qLan->Post();
  }
}

// Rebuilds the lines for INCOUBX 4, 3 or both. TIPOCONTABILLAN 1 with STATUSLAN 1 runs both, in
// that order; 2 with STATUSLAN 3 runs only the second; 2 with STATUSLAN 0 runs neither.
void TfPEmLanBase::RegeraContabilizacao(bool Limpa)
{
  const int tipo = qLan->FieldByName(QStringLiteral("TIPOCONTABILLAN"))->AsInteger();
  const int status = qLan->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger();
  const int guardado = IncOuBxNovaLinha;
  if (tipo == 1) {
    // qLanContNewRecord gives this value to new lines, so it has to match the argument of
    // RefazContabilizacao. The earlier value is put back at the end.
    IncOuBxNovaLinha = 4;
    Lancamento()->RefazContabilizacao(Limpa, 4);
  }
  if ((status == 1 || status == 3) && (tipo == 1 || tipo == 2)) {
    IncOuBxNovaLinha = 3;
    Lancamento()->RefazContabilizacao(Limpa, 3);
  }
  IncOuBxNovaLinha = guardado;
}
