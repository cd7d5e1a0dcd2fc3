#include "PEuInsLan.h"
#include "MDTransacaoPropria.h"
#include "PEDadosApp.h"
#include "PEmLan.h"
#include "PEuLanCancel.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "PEuUtil.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/DbValues.h"
#include "db/DbWrites.h"
#include "db/KeptWrites.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "db/TSqlBackend.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QScopeGuard>
#include <QtCore/QScopedValueRollback>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace {

const char* const kEmInclusao = "Não é possível utilizar o cache com um lançamento sendo inserido.";

TField* InsCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

bool InsEmAlteracao(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

bool InsMesmoValor(const QVariant& Atual, const QVariant& Novo)
{
  const bool atualNulo = qxdb::IsNullV(Atual), novoNulo = qxdb::IsNullV(Novo);
  if (atualNulo || novoNulo)
    return atualNulo && novoNulo;
  // two values of one of the usual types: compared as that type, as the general comparison
  // below compares them (a currency's text holds all its digits)
  const int tipo = Atual.typeId();
  if (tipo == Novo.typeId()) {
    if (tipo == QMetaType::Int)
      return *static_cast<const int*>(Atual.constData()) == *static_cast<const int*>(Novo.constData());
    if (tipo == QMetaType::QString)
      return *static_cast<const QString*>(Atual.constData()) == *static_cast<const QString*>(Novo.constData());
    if (tipo == qMetaTypeId<Currency>())
      return static_cast<const Currency*>(Atual.constData())->Raw() ==
             static_cast<const Currency*>(Novo.constData())->Raw();
  }
  if (Atual == Novo)
    return true;
  const auto numero = [](const QVariant& V) {
    const int t = V.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Short ||
           t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Float;
  };
  if (numero(Atual) && numero(Novo))
    return Atual.toDouble() == Novo.toDouble();
  // local date-times read the same as text exactly when their dates and times are the same
  if (Atual.typeId() == QMetaType::QDateTime && Novo.typeId() == QMetaType::QDateTime) {
    const QDateTime a = Atual.toDateTime(), n = Novo.toDateTime();
    if (a.timeSpec() == Qt::LocalTime && n.timeSpec() == Qt::LocalTime)
      return a.date() == n.date() && a.time() == n.time();
  }
  return Atual.toString() == Novo.toString();
}

// Whether F is null: read in the stored values Linha of its record when they hold its column,
// else by the field.
Q_ALWAYS_INLINE bool NuloNaLinha(const QVariantList* Linha, const TField* F)
{
  const int s = F->ValueSlot();
  if (Linha && F->FieldKind == fkData && s >= 0 && s < Linha->size())
    return qxdb::IsNullV(Linha->at(s));
  return F->IsNull();
}

// Whether a detail buffer's column is one of the keys its rows take from their entry.
bool ChaveDetalhe(const TField* Coluna)
{
  static const QLatin1String idLan("IDLAN"), coligada("CODCOLIGADA");
  const QString& n = Coluna->FieldName;
  return (n.size() == idLan.size() && n.compare(idLan, Qt::CaseInsensitive) == 0) ||
         (n.size() == coligada.size() && n.compare(coligada, Qt::CaseInsensitive) == 0);
}

}  // namespace

TInsLan::TInsLan(qsizetype ListaPrevista) : FModulo(std::make_unique<TfPEmLan>())
{
  FModulo->SetTamanhoLote(0);
  FModulo->SetListaPrevista(ListaPrevista);
  FModulo->AtivaDataSets();
}

// Made at the first buffered use: direct writes, cancellations and deletions need none.
void TInsLan::CriaBuffers() const
{
  if (FBufLan)
    return;
  FBufLan.reset(CriaBuffer(FModulo->qLan, true));
  FBufCont.reset(CriaBuffer(FModulo->qLanContDeb, false));
  FBufTrb.reset(CriaBuffer(FModulo->qTrbLan, false));
  const TPECXParametros* p = ParametrosPecuno();
  FBufCCu.reset(p->ObrigUsarRatCCu != 4 ? CriaBuffer(FModulo->qLanRatCCu, false) : new TClientDataSet());
  FBufDep.reset(p->ObrigUsarRatDep != 4 ? CriaBuffer(FModulo->qLanRatDep, false) : new TClientDataSet());
}

TInsLan::~TInsLan()
{
  FBufLan.reset();
  FBufCont.reset();
  FBufTrb.reset();
  FBufCCu.reset();
  FBufDep.reset();
  try {
    FModulo->DesativaDataSets();
  } catch (const Exception&) {
    // freeing goes on
  }
}

// The data columns of Modelo; the entry buffer carries the caller's marker besides, unless
// Modelo holds a column of that name already.
TClientDataSet* TInsLan::CriaBuffer(TDataSet* Modelo, bool ComMarcador) const
{
  auto* b = new TClientDataSet();
  const bool aberto = Modelo->Active();
  if (!aberto)
    Modelo->Open();
  for (int i = 0; i < Modelo->FieldCount(); ++i) {
    TField* f = Modelo->Fields(i);
    if (f->FieldKind == fkData)
      b->FieldDefs()->Add(f->FieldName, f->DataType, f->Size);
  }
  if (!aberto)
    Modelo->Close();
  if (ComMarcador && b->FieldDefs()->IndexOf(QStringLiteral("IDMOVALTERADO")) < 0)
    b->FieldDefs()->Add(QStringLiteral("IDMOVALTERADO"), ftInteger);
  b->CreateDataSet();
  return b;
}

void TInsLan::AtribuiValor(const QString& Nome, const QVariant& Valor)
{
  if (Valor.isNull())
    return;
  FCampos << Nome;
  FValores << Valor;
  FNaLinha << false;
}

TField* TInsLan::ColunaLancamento(const QString& Campo) const
{
  CriaBuffers();
  return FBufLan->FindField(Campo);
}

void TInsLan::AbreLinha()
{
  LimpaValores();
  RecusaCacheEmUso();
  CriaBuffers();
  TClientDataSet* b = FBufLan.get();
  // a failure empties the buffers, as Insere's does
  try {
    b->Append();
    FLinhaAberta = b;
    InsCampo(b, "IDLAN")->SetValue(FContador + 1);
  } catch (...) {
    EsvaziaBuffers();
    throw;
  }
}

TClientDataSet* TInsLan::BufferDetalhe(TDetalheLan Detalhe) const
{
  CriaBuffers();
  switch (Detalhe) {
  case TDetalheLan::RateioCCusto: return FBufCCu.get();
  case TDetalheLan::RateioDepto: return FBufDep.get();
  case TDetalheLan::Tributo: break;
  }
  return FBufTrb.get();
}

TField* TInsLan::ColunaDetalhe(TDetalheLan Detalhe, const QString& Campo) const
{
  TClientDataSet* b = BufferDetalhe(Detalhe);
  return b->Active() ? b->FindField(Campo) : nullptr;
}

void TInsLan::AbreLinhaDetalhe(TDetalheLan Detalhe)
{
  LimpaValores();
  RecusaCacheEmUso();
  TClientDataSet* b = BufferDetalhe(Detalhe);
  // a failure empties the buffers, as the detail's insertion does
  try {
    b->Append();
    FLinhaAberta = b;
    InsCampo(b, "IDLAN")->SetValue(FContador);
  } catch (...) {
    EsvaziaBuffers();
    throw;
  }
}

void TInsLan::AtribuiValorColuna(TField* Coluna, const QVariant& Valor)
{
  if (Valor.isNull())
    return;
  if (!FLinhaAberta || Coluna->DataSet() != FLinhaAberta) {
    AtribuiValor(Coluna->FieldName, Valor);
    return;
  }
  EscreveValorColuna(Coluna, Valor);
  // kept for ObtemValor as given
  FCampos << Coluna->FieldName;
  FValores << Valor;
  FNaLinha << true;
  ++FNaLinhaQuantos;
}

void TInsLan::EscreveValorColuna(TField* Coluna, const QVariant& Valor)
{
  if (Valor.isNull())
    return;
  TClientDataSet* b = FLinhaAberta;
  if (!b || Coluna->DataSet() != b) {
    AtribuiValor(Coluna->FieldName, Valor);
    return;
  }
  // as CopiaValoresCampos takes a recorded value: a column still null in the new row takes it
  // without comparing, a protected or read-only one refuses another value (a detail's keys are
  // the entry's)
  try {
    if (NuloNaLinha(b->ActiveRecordValues(), Coluna) ? !qxdb::IsNullV(Valor) : !InsMesmoValor(Coluna->Value(), Valor)) {
      if (Coluna->FieldKind != fkData || Coluna->ReadOnly ||
          (b == FBufLan.get() ? NaoCopiadoLan(Coluna) : ChaveDetalhe(Coluna)))
        throw Exception(QStringLiteral("O campo \"%1\" não pode ser alterado.").arg(Coluna->DisplayName()));
      TDataSet::TUnwatchedValues(b).Set(Coluna, Valor);
    }
  } catch (...) {
    EsvaziaBuffers();
    throw;
  }
}

bool TInsLan::NaoCopiadoLan(const TField* Coluna)
{
  // each buffer column looked up once in the list, which does not change
  const auto it = FNaoCopiadosLan.constFind(Coluna);
  if (it != FNaoCopiadosLan.cend())
    return *it;
  const QStringList& nomes = TLancamento::NomesNaoCopiadosLan();
  const bool r = std::any_of(nomes.cbegin(), nomes.cend(), [Coluna](const QString& N) {
    return N.size() == Coluna->FieldName.size() && N.compare(Coluna->FieldName, Qt::CaseInsensitive) == 0;
  });
  FNaoCopiadosLan.insert(Coluna, r);
  return r;
}

void TInsLan::DescartaLinha()
{
  TClientDataSet* b = FLinhaAberta;
  if (!b)
    return;
  FLinhaAberta = nullptr;
  if (InsEmAlteracao(b))
    b->Cancel();
}

void TInsLan::LimpaValores()
{
  DescartaLinha();
  FCampos.clear();
  FValores.clear();
  FNaLinha.clear();
  FNaLinhaQuantos = 0;
}

QVariant TInsLan::ObtemValor(const QString& Nome) const
{
  for (int i = 0; i < FCampos.size(); ++i)
    if (FCampos.at(i).compare(Nome, Qt::CaseInsensitive) == 0)
      return FValores.at(i);
  return QVariant();
}

void TInsLan::CopiaValores(TDataSet* D, const QString& Campos, const QVariantList& Valores,
                           const QStringList* Protegidos)
{
  QStringList nomes;
  for (const QString& n : Campos.split(u';'))
    if (!n.trimmed().isEmpty())
      nomes << n.trimmed();
  CopiaValoresNomes(D, nomes, Valores, Protegidos);
}

void TInsLan::CopiaValoresAtribuidos(TDataSet* D, const QStringList* Protegidos)
{
  // names as CopiaValores reads them from their joined text: the list itself when each one
  // is a whole name already
  const bool inteiros = std::all_of(FCampos.cbegin(), FCampos.cend(), [](const QString& N) {
    return !N.isEmpty() && !N.contains(u';') && !N.front().isSpace() && !N.back().isSpace();
  });
  if (inteiros)
    CopiaValoresNomes(D, FCampos, FValores, Protegidos);
  else
    CopiaValores(D, FCampos.join(u';'), FValores, Protegidos);
}

void TInsLan::CopiaValoresForaDaLinha(TDataSet* D, const QStringList* Protegidos)
{
  if (FNaLinhaQuantos >= FCampos.size())
    return;
  QStringList nomes;
  QVariantList valores;
  for (qsizetype i = 0; i < FCampos.size(); ++i)
    if (i >= FNaLinha.size() || !FNaLinha.at(i)) {
      nomes << FCampos.at(i);
      valores << FValores.at(i);
    }
  CopiaValoresNomes(D, nomes, valores, Protegidos);
}

void TInsLan::CopiaValoresNomes(TDataSet* D, const QStringList& Nomes, const QVariantList& Valores,
                                const QStringList* Protegidos)
{
  if (Valores.size() < Nomes.size())
    throw Exception(
        QStringLiteral("Foram informados %1 valores para %2 campos.").arg(Valores.size()).arg(Nomes.size()));
  // every name is checked before anything is assigned
  const QList<TField*> campos = CamposPorNome(D, Nomes);
  for (const TField* f : campos)
    if (f->FieldKind != fkData)
      throw Exception(QStringLiteral("O campo \"%1\" não pode ser alterado.").arg(f->DisplayName()));
  CopiaValoresCampos(campos, Valores, Protegidos);
}

void TInsLan::CopiaValoresCampos(const QList<TField*>& Campos, const QVariantList& Valores,
                                 const QStringList* Protegidos, bool Copiaveis, const QList<qxdb::TStoredForm>* Formas)
{
  // values stored straight into the record when nothing watches their fields
  std::optional<TDataSet::TUnwatchedValues> diretos;
  for (int i = 0; i < Campos.size(); ++i) {
    TField* f = Campos.at(i);
    const QVariant& valor = Valores.at(i);
    const qxdb::TStoredForm forma = Formas ? Formas->at(i) : qxdb::TStoredForm::Convert;
    if (InsMesmoValor(Formas ? ValorNaForma(f->DataSet()->LoadedRecordValues(), f, forma) : f->Value(), valor))
      continue;
    const bool protegido =
        Protegidos ? Protegidos->contains(f->FieldName, Qt::CaseInsensitive) : !Copiaveis && !Copiavel(f->FieldName);
    if (protegido || f->ReadOnly)
      throw Exception(QStringLiteral("O campo \"%1\" não pode ser alterado.").arg(f->DisplayName()));
    if (!diretos || diretos->DataSet() != f->DataSet())
      diretos.emplace(f->DataSet());
    if (Formas && forma != qxdb::TStoredForm::Convert && !qxdb::IsNullV(valor) &&
        qxdb::GivenBackAsStored(f, forma, valor)) {
      ++FCopiadosNaForma;
      diretos->SetConverted(f, valor, valor);
    } else
      diretos->Set(f, valor);
  }
}

QVariant TInsLan::ValorNaForma(const QVariantList* Linha, const TField* F, qxdb::TStoredForm Forma)
{
  const int s = F->ValueSlot();
  if (Forma != qxdb::TStoredForm::Convert && Linha && F->FieldKind == fkData && s >= 0 && s < Linha->size()) {
    const QVariant& v = Linha->at(s);
    if (qxdb::IsNullV(v))
      return QVariant();
    if (qxdb::GivenBackAsStored(F, Forma, v)) {
      ++FCopiadosNaForma;
      return v;
    }
  }
  return F->Value();
}

namespace {

// Whether two texts are the same: one text data (held by a list that keeps it) is the same
// text, but for static or borrowed data, which is compared.
bool InsMesmoTexto(const QString& A, const QString& B)
{
  if (A.constData() == B.constData() && A.size() == B.size() && A.data_ptr().isMutable())
    return true;
  return A == B;
}

// Whether a field still has the name a list kept when it was found (its text shared then).
bool InsMesmoNome(const TField* F, const QString& Nome)
{
  return (F->FieldName.constData() == Nome.constData() && F->FieldName.size() == Nome.size() &&
          Nome.data_ptr().isMutable()) ||
         F->FieldName == Nome;
}

}  // namespace

QList<TField*> TInsLan::CamposPorNome(TDataSet* D, const QStringList& Nomes)
{
  const quint64 geracao = D->Fields()->Generation();
  TNomesUsados* usados = nullptr;
  for (TNomesUsados& u : FNomesUsados)
    if (u.DataSet == D)
      usados = &u;
  if (!usados) {
    if (FNomesUsados.size() >= 8)
      FNomesUsados.removeFirst();
    FNomesUsados.append(TNomesUsados{D, geracao, {}, {}, {}});
    usados = &FNomesUsados.last();
  }
  // a dataset made again at the same address has fields of another generation
  const bool mesmosCampos = usados->Geracao == geracao;
  const auto guardado = [&](qsizetype I) {
    return mesmosCampos && I < usados->Nomes.size() && InsMesmoTexto(usados->Nomes.at(I), Nomes.at(I)) &&
           InsMesmoNome(usados->Campos.at(I), usados->NomesCampos.at(I));
  };
  // the names of the last call again: its fields as they are
  if (Nomes.size() == usados->Nomes.size()) {
    qsizetype i = 0;
    while (i < Nomes.size() && guardado(i))
      ++i;
    if (i == Nomes.size())
      return usados->Campos;
  }
  QList<TField*> campos;
  campos.reserve(Nomes.size());
  QStringList nomesCampos;
  nomesCampos.reserve(Nomes.size());
  for (qsizetype i = 0; i < Nomes.size(); ++i) {
    const QString& n = Nomes.at(i);
    TField* f = guardado(i) ? usados->Campos.at(i) : D->FieldByName(n);
    campos << f;
    nomesCampos << f->FieldName;
  }
  usados->Geracao = geracao;
  usados->Nomes = Nomes;
  usados->Campos = campos;
  usados->NomesCampos = nomesCampos;
  return campos;
}

bool TInsLan::Copiavel(const QString& Nome)
{
  const QStringList& naoCopiados = FModulo->Lancamento()->CamposNaoCopiados;
  // the same list given again shares its data: compared at once
  if (naoCopiados != FCopiaveisDe) {
    FCopiaveis.clear();
    FCopiaveisDe = naoCopiados;
  }
  const auto it = FCopiaveis.constFind(Nome.constData());
  if (it != FCopiaveis.cend() && it->Nome == Nome)
    return it->Valor;
  const bool valor = FModulo->PodeAlterarCampo(Nome);
  if (FCopiaveis.size() >= 512)
    FCopiaveis.clear();
  FCopiaveis.insert(Nome.constData(), TCopiavel{Nome, valor});
  return valor;
}

void TInsLan::ModoConsulta(bool UmLancamento)
{
  const int modo = UmLancamento ? 1 : 0;
  if (FModoConsulta == modo)
    return;
  FModulo->MontaSQLLancamento(UmLancamento);
  FModoConsulta = modo;
}

void TInsLan::AbreDetalhes() { FModulo->AtivaDataSets(); }

void TInsLan::Abre(int Id)
{
  const bool mesmoModo = FModoConsulta == 1;
  ModoConsulta(true);
  const QList<TDataSet*> detalhes = Detalhes();
  // the entry opened last, unchanged and with nothing written anywhere since, is not read again
  TDataSet* q = FModulo->qLan;
  const int coligada = PEDadosApp()->GetCodColigada();
  const auto intacto = [](TDataSet* D) { return D->Active() && D->State() == dsBrowse && !D->UpdatesPending(); };
  if (mesmoModo && Id > 0 && Id == FAbertoId && coligada == FAbertoColigada && DbWriteCount() == FAbertoEscritas &&
      intacto(q) && !q->IsEmpty() && InsCampo(q, "IDLAN")->AsInteger() == Id &&
      std::all_of(detalhes.cbegin(), detalhes.cend(), intacto))
    return;
  FAbertoId = 0;
  if (!FModulo->AbreLancamentoLido(Id))
    FModulo->AbreLancamentoColigadaAtual(Id);
  AbreDetalhesDe(Id);
}

QList<TDataSet*> TInsLan::Detalhes() const
{
  return {FModulo->qLanContDeb, FModulo->qLanContCred, FModulo->qLanRat,  FModulo->qLanRatCCu,
          FModulo->qLanRatDep,  FModulo->qTrbLan,      FModulo->qLanCompl};
}

// The entry's details that are closed, once the entry is opened; the entry then counts as opened.
void TInsLan::AbreDetalhesDe(int Id)
{
  const QList<TDataSet*> detalhes = Detalhes();
  // the details the caller found without rows of the entry open empty without a read
  const TfPEmLanBase::TDetalhesVazios& vazios = FModulo->DetalhesVazios;
  for (TDataSet* d : detalhes)
    if (!d->Active()) {
      auto* q = dynamic_cast<TQuery*>(d);
      if (q && vazios.IdLan == Id && vazios.DataSets.contains(d)) {
        q->OpenEmpty();
        FModulo->AbertoVazio(d);
      } else
        d->Open();
    }
  FAbertoId = Id;
  FAbertoColigada = PEDadosApp()->GetCodColigada();
  FAbertoEscritas = DbWriteCount();
}

// Pending rows are dropped and the open datasets read again, so that nothing of a failed
// entry is applied with the next one.
void TInsLan::Descarta()
{
  try {
    FModulo->DescartaAlteracoes();
  } catch (const Exception&) {
    // the reopening below clears what the discard left
  }
  // inside the caller's transaction (maybe failed) the reading waits for its end
  if (DefaultConnection()->InTransaction())
    return;
  for (TDataSet* d : {FModulo->qLan, FModulo->qLanContDeb, FModulo->qLanContCred, FModulo->qLanRat, FModulo->qLanRatCCu,
                      FModulo->qLanRatDep, FModulo->qTrbLan, FModulo->qLanCompl, FModulo->qRelLan})
    if (d->Active()) {
      try {
        if (InsEmAlteracao(d))
          d->Cancel();
        d->CancelUpdates();
        d->Close();
        d->Open();
      } catch (const Exception&) {
        // the failure that led here is the one reported
      }
    }
}

void TInsLan::AposGravar()
{
  TDataSet* q = FModulo->qLan;
  if (OnAposGravarLancamento)
    OnAposGravarLancamento(DadosAposGravar, q);
  TipoContabil = InsCampo(q, "TIPOCONTABILLAN")->AsInteger();
}

void TInsLan::InsereComValores(const QString& Campos, const QVariantList& Valores)
{
  if (FOcupado)
    throw Exception(QStringLiteral("A inclusão do lançamento anterior deve ser finalizada."));
  FOcupado = true;
  TDataSet* q = FModulo->qLan;
  DesfazEmFalha([&] {
    ModoConsulta(false);
    ++FInseridos;
    if (FTamanhoLote > 0 && FInseridos % FTamanhoLote == 0 && q->Active() && !InsEmAlteracao(q) &&
        !q->UpdatesPending()) {
      const QVariant id = q->IsEmpty() ? QVariant() : InsCampo(q, "IDLAN")->Value();
      q->Close();
      q->Open();
      if (!id.isNull())
        q->Locate(QStringLiteral("IDLAN"), id);
    }
    AbreDetalhes();
    if (q->State() != dsInsert)
      q->Append();
    CopiaValores(q, Campos, Valores);
    if (PreencheDefaults)
      PreencheDefaultsContaCaixa(-1, q, true, false, true);
    FModulo->DefaultCodReceita(q);
    FModulo->DefaultDatas(q, true, Campos);
    q->Post();
    AposGravar();
  });
}

void TInsLan::CopiaCamposDataSet(TDataSet* Origem)
{
  TDataSet* q = FModulo->qLan;
  FModulo->Lancamento()->CamposNaoCopiadosLan();
  LimpaValores();
  // the entry buffer holds its rows' values as stored: a null one is seen in the row itself
  const QVariantList* linha = Origem == FBufLan.get() ? Origem->ActiveRecordValues() : nullptr;
  const QList<TColunaCopiada>& colunas = ColunasCopiadas(Origem, q);
  // taken while in use, and given back with its room
  QList<TColunaCopiada> copiadas = std::exchange(FCopiadas, {});
  const auto devolve = qScopeGuard([&] {
    copiadas.clear();
    FCopiadas = std::move(copiadas);
  });
  copiadas.reserve(colunas.size());
  FCampos.reserve(colunas.size());
  FValores.reserve(colunas.size());
  for (const TColunaCopiada& c : colunas) {
    TField* f = c.Campo;
    if (f->ReadOnly || NuloNaLinha(linha, f))
      continue;
    const QVariant v = ValorNaForma(linha, f, c.FormaOrigem);
    if (qxdb::IsNullV(v))
      continue;
    FCampos << f->FieldName;
    FValores << v;
    copiadas << c;
  }
  RecusaCacheEmUso();
  FOcupado = true;
  try {
    ModoConsulta(false);
    AbreDetalhes();
    q->Append();
    // the fields are found once the entry's statement is the one it is written by
    QList<TField*> campos;
    QList<qxdb::TStoredForm> formas;
    campos.reserve(copiadas.size());
    formas.reserve(copiadas.size());
    for (const TColunaCopiada& c : std::as_const(copiadas)) {
      qxdb::TStoredForm forma;
      campos << CampoDestino(q, c, c.Campo, forma);
      formas << forma;
    }
    CopiaValoresCampos(campos, FValores, nullptr, true, &formas);
    if (PreencheDefaults)
      PreencheDefaultsContaCaixa(-1, q, true, false, true);
    q->Post();
    AposGravar();
  } catch (...) {
    FOcupado = false;
    Descarta();
    EsvaziaBuffers();
    throw;
  }
}

void TInsLan::DesfazEmFalha(const std::function<void()>& Passo)
{
  try {
    Passo();
  } catch (...) {
    FOcupado = false;
    Descarta();
    throw;
  }
}

void TInsLan::ExigeInclusao(const QString& Mensagem)
{
  if (!FOcupado)
    throw Exception(Mensagem);
}

void TInsLan::RecusaCacheEmUso()
{
  if (FOcupado)
    throw Exception(QString::fromUtf8(kEmInclusao));
}

namespace {

void InsInsereLinha(TDataSet* D, TInsLan* I, const QString& Campos, const QVariantList& Valores, bool Complemento)
{
  if (Complemento && !D->IsEmpty())
    D->Edit();
  else
    D->Append();
  I->CopiaValores(D, Campos, Valores);
  D->Post();
}

}  // namespace

void TInsLan::InsereRateioCCustoComValores(const QString& Campos, const QVariantList& Valores)
{
  ExigeInclusao(QStringLiteral("Para se incluir um rateio por centro de custo, um lançamento deve ser incluído."));
  DesfazEmFalha([&] { InsInsereLinha(FModulo->qLanRatCCu, this, Campos, Valores, false); });
}

void TInsLan::InsereRateioDeptoComValores(const QString& Campos, const QVariantList& Valores)
{
  ExigeInclusao(QStringLiteral("Para se incluir um rateio por departamento, um lançamento deve ser incluído."));
  DesfazEmFalha([&] { InsInsereLinha(FModulo->qLanRatDep, this, Campos, Valores, false); });
}

void TInsLan::InsereComplementoComValores(const QString& Campos, const QVariantList& Valores)
{
  ExigeInclusao(QStringLiteral("Para se incluir campos complementares, um lançamento deve ser incluído."));
  DesfazEmFalha([&] {
    TDataSet* c = FModulo->qLanCompl;
    if (!c->Active())
      c->Open();
    InsInsereLinha(c, this, Campos, Valores, true);
  });
}

void TInsLan::InsereRateioContabilComValores(const QString&, const QVariantList&) { InsereRateioContabil(); }

void TInsLan::InsereRateioContabil()
{
  ExigeInclusao(QStringLiteral("Para se incluir um rateio contábil, um lançamento deve ser incluído."));
  TDataSet* cont = FModulo->LadoContabil == 2 ? FModulo->qLanContCred : FModulo->qLanContDeb;
  if (!cont->Active() || cont->IsEmpty())
    throw Exception(QStringLiteral("Para se incluir um rateio contábil, um lançamento contábil deve ser incluído."));
  throw Exception(QStringLiteral("A conta contábil \"%1\" não permite rateio gerencial.")
                      .arg(InsCampo(cont, "CODCONTA")->AsString()));
}

void TInsLan::Grava()
{
  TDataSet* q = FModulo->qLan;
  const bool ocupado = FOcupado;
  FOcupado = false;
  if (ocupado) {
    try {
      FModulo->CompletaRateio();
      if (FRecalculaValores) {
        FModulo->CalculaINSS(q);
        FModulo->CalculaIRRF(q);
      }
      if (InsEmAlteracao(q))
        q->Post();
      FModulo->ConsisteInclusao();
      FModulo->GravaInclusao();
    } catch (...) {
      if (q->Active() && !q->IsEmpty())
        IdLan = InsCampo(q, "IDLAN")->AsInteger();
      Descarta();
      throw;
    }
  } else
    Descarta();
  if (q->Active() && !q->IsEmpty())
    IdLan = InsCampo(q, "IDLAN")->AsInteger();
}

void TInsLan::AlteraComValores(int Id, const QString& Campos, const QVariantList& Valores, bool Rateia)
{
  if (FOcupado)
    throw Exception(QStringLiteral("A alteração do lançamento anterior deve ser finalizada."));
  FOcupado = true;
  TDataSet* q = FModulo->qLan;
  DesfazEmFalha([&] {
    ModoConsulta(true);
    FModulo->AbreLancamentoColigadaAtual(Id);
    AbreDetalhes();
    if (q->IsEmpty())
      throw Exception(QStringLiteral("Lançamento ref. \"%1\" não encontrado.").arg(Id));
    q->Edit();
    CopiaValores(q, Campos, Valores);
    if (Rateia) {
      const TPECXParametros* p = ParametrosPecuno();
      const Currency valor = InsCampo(q, "VALORORIGINAL")->AsCurrency();
      if (p->ObrigUsarRatCCu != 4 && !InsCampo(q, "CODCCUSTO")->IsNull())
        FModulo->RateiaCCusto(InsCampo(q, "CODCCUSTO")->AsString(), valor);
      if (p->ObrigUsarRatDep != 4 && !InsCampo(q, "CODDEPARTAMENTO")->IsNull())
        FModulo->RateiaDepto(InsCampo(q, "CODDEPARTAMENTO")->AsString(), valor);
      if (p->IntegracaoQXRatium) {
        FModulo->RegeraContabilizacao(false);
        FModulo->qLanContDeb->SetFiltered(false);
        FModulo->qLanContCred->SetFiltered(false);
      }
    }
    q->Post();
    AposGravar();
  });
}

void TInsLan::GravaAlteracao()
{
  TDataSet* q = FModulo->qLan;
  const bool ocupado = FOcupado;
  FOcupado = false;
  if (ocupado) {
    try {
      FModulo->CompletaRateio();
      FModulo->ConsisteAlteracao();
      FModulo->GravaLancamentos();
    } catch (...) {
      Descarta();
      throw;
    }
  } else
    Descarta();
  if (q->Active() && !q->IsEmpty())
    IdLan = InsCampo(q, "IDLAN")->AsInteger();
}

void TInsLan::Insere()
{
  RecusaCacheEmUso();
  CriaBuffers();
  TClientDataSet* b = FBufLan.get();
  // a row opened by AbreLinha holds the values given by column already; a detail's row left
  // open is dropped
  if (FLinhaAberta && FLinhaAberta != b)
    DescartaLinha();
  const bool aberta = FLinhaAberta == b && InsEmAlteracao(b);
  FLinhaAberta = nullptr;
  try {
    if (aberta) {
      FModulo->Lancamento()->CamposNaoCopiadosLan();
      ++FContador;
      CopiaValoresForaDaLinha(b, nullptr);
    } else {
      FModulo->Lancamento()->CamposNaoCopiadosLan();
      b->Append();
      ++FContador;
      InsCampo(b, "IDLAN")->SetValue(FContador);
      CopiaValoresAtribuidos(b);
    }
    if (PreencheDefaults)
      PreencheDefaultsContaCaixa(-1, b, true, false, true);
    FModulo->DefaultCodReceita(b);
    FModulo->CalculaINSS(b);
    FModulo->CalculaIRRF(b);
    if (InsEmAlteracao(b))
      b->Post();
  } catch (...) {
    EsvaziaBuffers();
    throw;
  }
}

void TInsLan::InsereBuffer(TClientDataSet* Buffer)
{
  RecusaCacheEmUso();
  // a row opened by AbreLinhaDetalhe holds the values given by column already; another
  // detail's row left open is dropped, an entry's row stays open
  if (FLinhaAberta && FLinhaAberta != Buffer && FLinhaAberta != FBufLan.get())
    DescartaLinha();
  const bool aberta = FLinhaAberta == Buffer && InsEmAlteracao(Buffer);
  if (FLinhaAberta == Buffer)
    FLinhaAberta = nullptr;
  try {
    // the caller records every column of the row but its keys
    static const QStringList chaves{QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLAN")};
    if (!aberta) {
      Buffer->Append();
      InsCampo(Buffer, "IDLAN")->SetValue(FContador);
      CopiaValoresAtribuidos(Buffer, &chaves);
    } else {
      CopiaValoresForaDaLinha(Buffer, &chaves);
    }
    Buffer->Post();
  } catch (...) {
    EsvaziaBuffers();
    throw;
  }
}

void TInsLan::InsereContabil()
{
  CriaBuffers();
  InsereBuffer(FBufCont.get());
}

void TInsLan::InsereRateioCCusto()
{
  CriaBuffers();
  InsereBuffer(FBufCCu.get());
}

void TInsLan::InsereRateioDepto()
{
  CriaBuffers();
  InsereBuffer(FBufDep.get());
}

void TInsLan::InsereTributo()
{
  CriaBuffers();
  InsereBuffer(FBufTrb.get());
}

void TInsLan::RecalculaTributos(Currency Base)
{
  RecusaCacheEmUso();
  // nothing buffered: no entry to take the rows
  if (!ExisteCache())
    return;
  TClientDataSet* t = FBufTrb.get();
  FBufLan->Locate(QStringLiteral("IDLAN"), FContador);
  t->SetFilter(QStringLiteral("IDLAN = %1").arg(FContador));
  t->SetFiltered(true);
  struct SemFiltro {
    TClientDataSet* D;
    ~SemFiltro()
    {
      D->SetFiltered(false);
      D->SetFilter(QString());
    }
  } semFiltro{t};
  FModulo->RecalculaTributos(FBufLan.get(), t, Base);
}

void TInsLan::CalculaBaseServico(Currency Base)
{
  RecusaCacheEmUso();
  if (!ExisteCache())
    return;
  FBufLan->Locate(QStringLiteral("IDLAN"), FContador);
  TDataSet* b = FBufLan.get();
  // the tributes the entry module would take: the payable's supplier's, else the company's
  const QVariant coligada = CodColigadaAtual();
  bool temTributos = false;
  if (InsCampo(b, "PAGREC")->AsInteger() != 1)
    temTributos = ExistsSQL(QStringLiteral("SELECT 1 FROM FTRBCFO (NOLOCK) WHERE CODCFO = :1 AND CODCOLIGADA = :2 AND "
                                           "CODCOLCFO = :3"),
                            {InsCampo(b, "CODCFO")->AsString(), coligada, InsCampo(b, "CODCOLCFO")->Value()});
  if (!temTributos)
    temTributos = ExistsSQL(QStringLiteral("SELECT 1 FROM FTRBPARAM (NOLOCK) WHERE CODCOLIGADA = :1"), {coligada});
  if (temTributos)
    RecalculaTributos(Base);
}

void TInsLan::SetOnAvisaOrcamentoAtingido(TEventoOrcamento Evento)
{
  FModulo->SetOnAvisaOrcamentoAtingido(std::move(Evento));
}

void TInsLan::SetOnLiberaOrcamentoPorSenha(TEventoOrcamento Evento)
{
  FModulo->SetOnLiberaOrcamentoPorSenha(std::move(Evento));
}

void TInsLan::EsvaziaBuffers()
{
  if (FBufLan && FBufLan->State() != dsInactive) {
    if (InsEmAlteracao(FBufLan.get()))
      FBufLan->Cancel();
    FBufLan->EmptyDataSet();
  }
  for (TClientDataSet* b : {FBufCont.get(), FBufCCu.get(), FBufDep.get(), FBufTrb.get()})
    if (b && b->Active()) {
      if (InsEmAlteracao(b))
        b->Cancel();
      b->EmptyDataSet();
    }
  FLinhaAberta = nullptr;
  FContador = 0;
}

void TInsLan::LimpaCache()
{
  LimpaValores();
  EsvaziaBuffers();
}

TDataSet* TInsLan::CacheLancamentos() const
{
  CriaBuffers();
  return FBufLan.get();
}

bool TInsLan::ExisteCache() const { return FBufLan && FBufLan->Active() && !FBufLan->IsEmpty(); }

TInsLan::TLinhasBuffer TInsLan::LinhasPorLancamento(TClientDataSet* Buffer)
{
  TLinhasBuffer r;
  if (!Buffer || !Buffer->Active())
    return r;
  TField* id = InsCampo(Buffer, "IDLAN");
  for (Buffer->First(); !Buffer->Eof(); Buffer->Next())
    r[id->AsInteger()] << Buffer->RecNo();
  return r;
}

// The buffered rows at Linhas (record numbers) go into Destino as new rows of the entry
// being inserted.
void TInsLan::CopiaDetalhes(TClientDataSet* Buffer, TDataSet* Destino, const QList<int>& Linhas)
{
  for (const int linha : Linhas) {
    Buffer->SetRecNo(linha);
    // accounting rows go to the side of their TIPO
    TDataSet* destino = Destino;
    if (!destino)
      destino = InsCampo(Buffer, "TIPO")->AsInteger() == 2 ? FModulo->qLanContCred : FModulo->qLanContDeb;
    CopiaLinha(Buffer, destino);
  }
}

void TInsLan::CopiaLinha(TDataSet* Buffer, TDataSet* Destino)
{
  if (!Destino->Active())
    Destino->Open();
  {
    // the new row's calculated fields (the share's percentage) are worked out by the post from
    // all its values, not again at each value copied; none of its events reads them
    const QScopedValueRollback calculos(Destino->AutoCalcFields, false);
    // an accounting line's suggested value is worked out only when the copy gives it none
    const bool contabil = Destino == FModulo->qLanContDeb || Destino == FModulo->qLanContCred;
    {
      const QScopedValueRollback dado(FModulo->ValorLinhaDado, contabil);
      Destino->Append();
    }
    const QList<TColunaCopiada>& colunas = ColunasCopiadas(Buffer, Destino);
    QList<TField*> campos;
    QVariantList valores;
    QList<qxdb::TStoredForm> formas;
    campos.reserve(colunas.size());
    valores.reserve(colunas.size());
    formas.reserve(colunas.size());
    const QVariantList* linha = Buffer->ActiveRecordValues();
    for (const TColunaCopiada& c : colunas) {
      TField* f = c.Campo;
      if (NuloNaLinha(linha, f))
        continue;
      qxdb::TStoredForm forma;
      TField* d = CampoDestino(Destino, c, f, forma);
      if (d->ReadOnly)
        continue;
      campos << d;
      valores << ValorNaForma(linha, f, c.FormaOrigem);
      formas << forma;
    }
    if (contabil) {
      TField* valor = Destino->FieldByNameLatin1("VALOR");
      if (!campos.contains(valor))
        FModulo->SugereValorNovaLinha(Destino);
    }
    CopiaValoresCampos(campos, valores, nullptr, true, &formas);
  }
  Destino->Post();
}

void TInsLan::GravaCache()
{
  RecusaCacheEmUso();
  CriaBuffers();
  // the reference rows every entry of the run reads (defaults, names, types) read once
  TLeiturasOperacao leituras;
  TDatabase* db = DefaultConnection();
  const bool inicio = !db->InTransaction();
  // inside a caller's transaction a mark undoes the run alone, unless the caller undoes it whole
  const bool marca = !inicio && !FDesfeitaPeloChamador;
  if (inicio)
    db->StartTransaction();
  else if (marca)
    db->Execute(QStringLiteral("SAVEPOINT QXCACHE"), {});
  // a failure undoes the whole run (its transaction, its mark in the caller's, or the caller's
  // whole transaction): the entries' writes take no mark of their own
  struct TDesfeitaInteira {
    TfPEmLan* Modulo;
    const bool Antes;
    ~TDesfeitaInteira() { Modulo->SetDesfeitaInteira(Antes); }
  } desfeita{FModulo.get(), FModulo->DesfeitaInteira()};
  FModulo->SetDesfeitaInteira(true);
  // the account texts of the lines are looked up once for the run, inside its transaction
  struct TTextosDaExecucao {
    TfPEmLan* Modulo;
    ~TTextosDaExecucao() { Modulo->SetMantemTextosConta(false); }
  } textos{FModulo.get()};
  FModulo->SetMantemTextosConta(true);
  // the accounting lines' totals are summed when read, and once at the run's end
  struct TTotaisDaExecucao {
    TfPEmLan* Modulo;
    ~TTotaisDaExecucao()
    {
      try {
        Modulo->SetAdiaTotais(false);
      } catch (const Exception&) {
        // a failure of the run is the one reported
      }
    }
  } totais{FModulo.get()};
  FModulo->SetAdiaTotais(true);
  // the new entries' defaults are worked out once for the run
  struct TDefaultsDaExecucao {
    TLancamento* L;
    ~TDefaultsDaExecucao() { L->SetDefaultsDaExecucao(false); }
  } defaults{FModulo->Lancamento()};
  defaults.L->SetDefaultsDaExecucao(true);
  // whether the user's filter restricts the entries and their shares is asked once for the run
  struct TConsistenciasDaExecucao {
    TLancamento* L;
    ~TConsistenciasDaExecucao() { L->SetConsistenciasDaExecucao(false); }
  } consistencias{FModulo->Lancamento()};
  consistencias.L->SetConsistenciasDaExecucao(true);
  // the columns each copy takes are checked once for the run
  struct TColunasDaExecucao {
    TInsLan* I;
    ~TColunasDaExecucao() { I->FGravandoCache = false; }
  } colunas{this};
  for (TColunasDoPar& p : FColunasCopiadas)
    p.Conferidas = false;
  FGravandoCache = true;
  // each party's last movement is written once, as the run's last entry of it leaves it
  const bool atualizaUltimo = FModulo->AtualizaUltimoMovimento;
  const QScopedValueRollback ultimo(FModulo->AtualizaUltimoMovimento, false);
  // in a transaction undone whole, the entries' and details' inserts go with the next statement;
  // what is still kept at the run's end is sent before it returns, so that a refusal fails the run
  struct TComOProximo {
    QList<QPair<TQXSQuery*, bool>> Antes;
    ~TComOProximo()
    {
      for (const auto& [q, valor] : Antes)
        q->InsertsWithNext = valor;
    }
  } comOProximo;
  if (!marca)
    for (TQXSQuery* q : {FModulo->qLan, FModulo->qLanRatCCu, FModulo->qLanRatDep, FModulo->qTrbLan}) {
      comOProximo.Antes.append({q, q->InsertsWithNext});
      q->InsertsWithNext = true;
    }
  QList<TLancamento::TUltimoMovimento> ultimos;
  TClientDataSet* b = FBufLan.get();
  try {
    // the run's identifiers in one block per counter, the counters drawn together
    const auto linhas = [](TClientDataSet* D) { return D && D->Active() ? D->RecordCount() : 0; };
    const TBlocoIdsLan ids({{PEDadosApp()->GetCodColigada(), QStringLiteral("IDLAN"), linhas(b)},
                            {0, QStringLiteral("IDRATCCU"), linhas(FBufCCu.get())},
                            {0, QStringLiteral("IDTRBLAN"), linhas(FBufTrb.get())},
                            {0, QStringLiteral("IDLANCONT"), linhas(FBufCont.get())}});
    // each buffer's rows by the temporary entry they belong to, read once for the run
    const TLinhasBuffer cont = LinhasPorLancamento(FBufCont.get()), ccu = LinhasPorLancamento(FBufCCu.get()),
                        dep = LinhasPorLancamento(FBufDep.get()), trb = LinhasPorLancamento(FBufTrb.get());
    bool primeiro = true;
    for (b->First(); !b->Eof(); b->Next()) {
      const int temporario = InsCampo(b, "IDLAN")->AsInteger();
      CopiaCamposDataSet(b);
      try {
        // every buffered accounting row is checked with the first entry
        if (primeiro)
          for (FBufCont->First(); !FBufCont->Eof(); FBufCont->Next()) {
            const int tipo = InsCampo(FBufCont.get(), "TIPO")->AsInteger();
            if (tipo != 1 && tipo != 2)
              throw Exception(QStringLiteral("O lançamento contábil deve ser a débito ou a crédito."));
          }
        primeiro = false;
        CopiaDetalhes(FBufCont.get(), nullptr, cont.value(temporario));
        CopiaDetalhes(FBufCCu.get(), FModulo->qLanRatCCu, ccu.value(temporario));
        CopiaDetalhes(FBufDep.get(), FModulo->qLanRatDep, dep.value(temporario));
        CopiaDetalhes(FBufTrb.get(), FModulo->qTrbLan, trb.value(temporario));
      } catch (...) {
        FOcupado = false;
        throw;
      }
      Grava();
      if (atualizaUltimo) {
        const TLancamento::TUltimoMovimento m = TLancamento::UltimoMovimento(FModulo->qLan);
        const auto mesmo = [&m](const TLancamento::TUltimoMovimento& U) {
          return U.CodColCfo == m.CodColCfo && U.CodCfo == m.CodCfo;
        };
        ultimos.erase(std::remove_if(ultimos.begin(), ultimos.end(), mesmo), ultimos.end());
        ultimos << m;
      }
    }
    for (const TLancamento::TUltimoMovimento& m : ultimos)
      TLancamento::GravaUltimoMovimento(m);
    SendKeptWrites(db);
    if (inicio)
      db->Commit();
    else if (marca)
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXCACHE"), {});
  } catch (...) {
    if (inicio)
      db->Rollback();
    else if (!marca && db->InTransaction()) {
      // the inserts still kept go now, before the caller goes back to its savepoint
      try {
        SendKeptWrites(db);
      } catch (const Exception&) {
        // the failure that led here is the one reported
      }
    } else if (marca && db->InTransaction()) {
      try {
        db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXCACHE"), {});
        db->Execute(QStringLiteral("RELEASE SAVEPOINT QXCACHE"), {});
      } catch (const Exception&) {
        // the failure that led here is the one reported
      }
    }
    FOcupado = false;
    Descarta();
    EsvaziaBuffers();
    throw;
  }
  FModulo->SetAdiaTotais(false);
  EsvaziaBuffers();
  // the entries' empty structure finds no row, nor do the shares keyed by its entry (their
  // keys, taken from it as they open, are null): they open empty again, without reading
  const auto semLinhas = [this](TQXSQuery* Q) {
    TQXSQuery* lan = FModulo->qLan;
    if (Q == lan)
      return Q->SQLText().contains(QLatin1String("WHERE 0=1"));
    return lan->Active() && lan->IsEmpty();
  };
  for (TQXSQuery* q : {FModulo->qLan, FModulo->qLanRatCCu, FModulo->qLanRatDep}) {
    if (q->Active() && semLinhas(q))
      q->ReopenEmpty();
    else
      TfPEmLanBase::ReabreQuery(q);
  }
}

void TInsLan::SetTamanhoLote(int Valor)
{
  if (Valor == FTamanhoLote)
    return;
  FTamanhoLote = Valor;
  FModulo->SetTamanhoLote(Valor);
}

void TInsLan::SetConsisteCliFor(bool Valor) { FModulo->ConsisteCliFor = Valor; }
void TInsLan::SetAtualizaUltimoDocumento(bool Valor) { FModulo->AtualizaUltimoMovimento = Valor; }
void TInsLan::SetNumeraPorTipoDocumento(bool Valor) { FModulo->NumeraPorTipoDocumento = Valor; }

namespace {

// Cancelling or deleting posts the entry without the customer/supplier's checks.
struct TSemConsisteCliFor {
  explicit TSemConsisteCliFor(TfPEmLan* M) : Modulo(M), Antes(M->ConsisteCliFor) { M->ConsisteCliFor = false; }
  ~TSemConsisteCliFor() { Modulo->ConsisteCliFor = Antes; }
  TfPEmLan* Modulo;
  bool Antes;
};

// While it lives, with Liga, the module's applies run in a transaction undone whole on failure.
struct TTransacaoInteira {
  TTransacaoInteira(TfPEmLan* M, bool Liga) : Modulo(M), Antes(M->DesfeitaInteira())
  {
    if (Liga)
      M->SetDesfeitaInteira(true);
  }
  ~TTransacaoInteira() { Modulo->SetDesfeitaInteira(Antes); }
  TTransacaoInteira(const TTransacaoInteira&) = delete;
  TTransacaoInteira& operator=(const TTransacaoInteira&) = delete;
  TfPEmLan* Modulo;
  bool Antes;
};

}  // namespace

void TInsLan::ConsisteCancelamento(int Id, bool A, bool)
{
  TSemConsisteCliFor sem(FModulo.get());
  Abre(Id);
  FModulo->ValidaCancelamentoLancamento(A, false);
}

void TInsLan::ValidaCancelamentoLancamento(int Id, bool CancelaVencimentoFatura, bool IgnoraOrigem)
{
  TSemConsisteCliFor sem(FModulo.get());
  Abre(Id);
  FModulo->ValidaCancelamentoLancamento(CancelaVencimentoFatura, IgnoraOrigem);
}

void TInsLan::CancelaLancamento(int Id, bool CancelaVencimentoFatura, const QDate& DataCancelamento, bool IgnoraOrigem)
{
  TSemConsisteCliFor sem(FModulo.get());
  Abre(Id);
  FModulo->SetDataCancelamento(DataCancelamento.isNull() ? PEDadosApp()->GetDataBase() : DataCancelamento);
  FModulo->CancelaLancamento(Id, CancelaVencimentoFatura, false, false, IgnoraOrigem, false, -1, QString(), false,
                             false, QDate());
}

void TInsLan::CancelaLancamentos(const QList<int>& Ids, bool CancelaVencimentoFatura, const QDate& DataCancelamento,
                                 bool IgnoraOrigem)
{
  // the reference rows of the list's entries read once for it
  TLeiturasOperacao leituras;
  TSemConsisteCliFor sem(FModulo.get());
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // the module is read again once, after the last entry (and after a rollback)
  struct TConclui {
    TfPEmLan* Modulo;
    const int Excecoes = std::uncaught_exceptions();
    ~TConclui() noexcept(false)
    {
      if (std::uncaught_exceptions() == Excecoes) {
        Modulo->ConcluiCancelamentos();
        return;
      }
      try {
        Modulo->ConcluiCancelamentos();
      } catch (...) {
      }
    }
  } conclui{FModulo.get()};
  FModulo->AdiaRecargaCancelamentos();
  // a failure undoes the whole run (its own transaction, or the caller's when the caller
  // says so): the entries' writes take no savepoint of their own
  const TTransacaoInteira desfeita(FModulo.get(), FDesfeitaPeloChamador || !db->InTransaction());
  // rolled back on failure before the module is read again
  TTransacaoPropria transacao(db);
  // the details of the list asked at once: those without rows of an entry open empty at its turn
  const QHash<int, QList<const TDataSet*>> vazios = FModulo->DetalhesVaziosDe(Ids);
  // the details without rows of any entry of the list stay open, empty, from one to the next
  if (!vazios.isEmpty()) {
    QList<const TDataSet*> sempre = vazios.value(Ids.first());
    for (int id : Ids) {
      const auto it = vazios.constFind(id);
      sempre.removeIf([&](const TDataSet* D) { return it == vazios.cend() || !it->contains(D); });
    }
    FModulo->MantemVaziosDoConjunto(sempre);
  }
  // so are their withholding relations and loans
  FModulo->Cancel()->ConheceConjunto(Ids);
  const auto esqueceConjunto = qScopeGuard([this] {
    FModulo->Cancel()->EsqueceConjunto();
    FModulo->EsqueceLancamentosLidos();
  });
  // no entry of the list tied to another by a relation or a share: cancelling one writes no
  // other's row, and the rows of all are read at once before the first is cancelled, each
  // taken at its turn
  bool passada = false;
  if (!FModulo->Cancel()->EhPortugal && FModulo->Cancel()->ConjuntoSemVinculos(PEDadosApp()->GetCodColigada())) {
    ModoConsulta(true);
    // then the entries are opened once, on the set's rows, and each is moved to at its turn
    passada = FModulo->LeLancamentosDe(Ids);
  }
  // a pass left open (a failure) closes as a cancellation's end does
  const auto encerra = qScopeGuard([this] { FModulo->EncerraPassada(); });
  int ultimo = 0;
  bool ultimoSemRelacoes = false;
  for (qsizetype i = 0; i < Ids.size(); ++i) {
    const int id = Ids.at(i);
    bool semRelacoes = false;
    {
      const auto esquece = qScopeGuard([this] { FModulo->DetalhesVazios = {}; });
      if (const auto it = vazios.constFind(id); it != vazios.cend())
        FModulo->DetalhesVazios = {id, *it};
      // an entry the set's read found named by no relation is opened without reading them
      semRelacoes =
          !FModulo->Cancel()->EhPortugal && FModulo->Cancel()->SemRelacoes(PEDadosApp()->GetCodColigada(), id);
      if (semRelacoes)
        FModulo->Lancamento()->SemRelacoes(id);
      passada = passada && (i == 0 ? FModulo->AbreConjuntoLido(Ids) : FModulo->PosicionaNoConjunto(id));
      if (passada)
        AbreDetalhesDe(id);
      else
        Abre(id);
    }
    TDataSet* q = FModulo->qLan;
    if (q->IsEmpty() || InsCampo(q, "STATUSLAN")->AsInteger() == 2)
      continue;
    FModulo->ValidaCancelamentoLancamento(CancelaVencimentoFatura, IgnoraOrigem);
    FModulo->SetDataCancelamento(DataCancelamento.isNull() ? PEDadosApp()->GetDataBase() : DataCancelamento);
    FModulo->CancelaLancamento(id, CancelaVencimentoFatura, false, false, IgnoraOrigem, false, -1, QString(), false,
                               false, QDate());
    ultimo = id;
    ultimoSemRelacoes = semRelacoes;
  }
  // the entries' rows the connection kept go now: a failure is the run's
  SendKeptWrites(db);
  FModulo->EncerraPassada();
  transacao.Commit();
  // the module is read again on the last entry cancelled: the details that held none of its
  // rows hold none now, nor does a relation name it, the cancellations having only deleted them
  if (ultimo > 0 && !FModulo->qLan->Active()) {
    if (const auto it = vazios.constFind(ultimo); it != vazios.cend())
      FModulo->DetalhesVazios = {ultimo, *it};
    if (ultimoSemRelacoes)
      FModulo->Lancamento()->SemRelacoes(ultimo);
  }
}

void TInsLan::ExcluiLancamento(int Id)
{
  TSemConsisteCliFor sem(FModulo.get());
  const TTransacaoInteira desfeita(FModulo.get(), FDesfeitaPeloChamador);
  Abre(Id);
  FModulo->ExcluiLancamento(false);
}

void TInsLan::ExcluiLancamentos(const QList<int>& Ids)
{
  {
    TSemConsisteCliFor sem(FModulo.get());
    const TTransacaoInteira desfeita(FModulo.get(), FDesfeitaPeloChamador);
    ModoConsulta(true);
    // the module's datasets are read for the set: the next entry opened is read again
    FAbertoId = 0;
    if (FModulo->ExcluiLancamentos(Ids, false))
      return;
  }
  for (int id : Ids)
    ExcluiLancamento(id);
}

bool TInsLan::ColunasValem(const TColunasDoPar& Par, const TDataSet* Origem, const TDataSet* Destino) const
{
  if (Par.GeracaoOrigem != Origem->Fields()->Generation() || Par.GeracaoDestino != Destino->Fields()->Generation() ||
      Par.NaoCopiados != FModulo->Lancamento()->CamposNaoCopiados)
    return false;
  // a field renamed keeps its generation
  const auto mesmosNomes = [](const TDataSet* D, const QStringList& Nomes) {
    if (D->FieldCount() != Nomes.size())
      return false;
    for (int i = 0; i < Nomes.size(); ++i)
      if (!InsMesmoNome(D->Fields(i), Nomes.at(i)))
        return false;
    return true;
  };
  return mesmosNomes(Origem, Par.NomesOrigem) && mesmosNomes(Destino, Par.NomesDestino);
}

const QList<TInsLan::TColunaCopiada>& TInsLan::ColunasCopiadas(TDataSet* Origem, TDataSet* Destino)
{
  const QPair<const TDataSet*, const TDataSet*> chave{Origem, Destino};
  if (FGravandoCache) {
    const auto it = FColunasCopiadas.find(chave);
    if (it != FColunasCopiadas.end() && (it->Conferidas || ColunasValem(*it, Origem, Destino))) {
      it->Conferidas = true;
      return it->Colunas;
    }
  }
  QHash<const TField*, int> posicoes;
  for (int j = 0; j < Destino->FieldCount(); ++j)
    posicoes.insert(Destino->Fields(j), j);
  QList<TColunaCopiada> colunas;
  for (int i = 0; i < Origem->FieldCount(); ++i) {
    TField* f = Origem->Fields(i);
    const TField* d = Destino->FindField(f->FieldName);
    if (d && d->FieldKind == fkData && FModulo->PodeAlterarCampo(f->FieldName))
      colunas << TColunaCopiada{i, posicoes.value(d, -1), f, qxdb::StoredFormOf(f), qxdb::StoredFormOf(d)};
  }
  if (!FGravandoCache) {
    FColunasAvulsas = colunas;
    return FColunasAvulsas;
  }
  const auto nomes = [](const TDataSet* D) {
    QStringList r;
    r.reserve(D->FieldCount());
    for (int i = 0; i < D->FieldCount(); ++i)
      r << D->Fields(i)->FieldName;
    return r;
  };
  // pairs of datasets made and gone are not kept for ever
  if (FColunasCopiadas.size() >= 16)
    FColunasCopiadas.clear();
  return FColunasCopiadas
      .insert(chave, TColunasDoPar{Origem->Fields()->Generation(), Destino->Fields()->Generation(), nomes(Origem),
                                   nomes(Destino), FModulo->Lancamento()->CamposNaoCopiados, colunas, true})
      ->Colunas;
}

TField* TInsLan::CampoDestino(TDataSet* Destino, const TColunaCopiada& Coluna, const TField* Origem,
                              qxdb::TStoredForm& Forma)
{
  // the position found with the columns holds while the destination keeps its fields
  if (Coluna.Destino >= 0 && Coluna.Destino < Destino->FieldCount()) {
    TField* d = Destino->Fields(Coluna.Destino);
    if (d->FieldName == Origem->FieldName && d->FieldKind == fkData) {
      Forma = Coluna.FormaDestino;
      return d;
    }
  }
  Forma = qxdb::TStoredForm::Convert;
  TField* d = Destino->FieldByName(Origem->FieldName);
  if (d->FieldKind != fkData)
    throw Exception(QStringLiteral("O campo \"%1\" não pode ser alterado.").arg(d->DisplayName()));
  return d;
}

bool TInsLan::Reinicia()
{
  if (FOcupado || FGravandoCache || FBufLan || !FModulo->Reinicia())
    return false;
  IdLan = 0;
  TipoContabil = 0;
  PreencheDefaults = false;
  OnAposGravarLancamento = nullptr;
  DadosAposGravar = nullptr;
  FDesfeitaPeloChamador = false;
  FRecalculaValores = true;
  FCampos.clear();
  FValores.clear();
  FModoConsulta = -1;
  FAbertoId = FAbertoColigada = 0;
  FAbertoEscritas = 0;
  FInseridos = FContador = 0;
  FColunasCopiadas.clear();
  FColunasAvulsas.clear();
  FCopiadas.clear();
  FNomesUsados.clear();
  FCopiaveisDe.clear();
  FCopiaveis.clear();
  FTamanhoLote = 0;
  FModulo->SetTamanhoLote(0);
  FModulo->Lancamento()->EsqueceDefaults();
  return true;
}

namespace {

// The entry object kept between operations, with what it was kept under.
struct TInsLanGuardado {
  std::unique_ptr<TInsLan> Ins;
  TDatabase* Banco = nullptr;
  TDatabase* Conexao = nullptr;
  QString NomeBanco;
  int Coligada = 0;
  QDate Data;
  bool Portugal = false;
  quint64 Esquema = 0;
  TPECXParametros Parametros;
  QList<QMetaObject::Connection> Ligacoes;

  // Takes the object out, no longer watching its connection.
  std::unique_ptr<TInsLan> Solta()
  {
    for (const QMetaObject::Connection& c : std::as_const(Ligacoes))
      QObject::disconnect(c);
    Ligacoes.clear();
    Banco = nullptr;
    return std::move(Ins);
  }
  // taken out first: nothing is kept while it is freed
  void Libera() { Solta(); }
};

// Never freed: at the program's end the kept object goes with the application.
TInsLanGuardado& InsGuardado()
{
  static TInsLanGuardado* guardado = [] {
    auto* g = new TInsLanGuardado;
    qAddPostRoutine([] { InsGuardado().Libera(); });
    return g;
  }();
  return *guardado;
}

// The database the module's datasets run on, by their name.
TDatabase* InsBancoAtual()
{
  TSession* sessao = TSession::Default();
  return sessao ? sessao->FindDatabase(DefaultDatabaseName) : nullptr;
}

}  // namespace

std::unique_ptr<TInsLan> TomaInsLanGuardado()
{
  TInsLanGuardado& g = InsGuardado();
  if (!g.Ins)
    return nullptr;
  const bool vale = g.Banco && g.Banco == InsBancoAtual() && g.Conexao == DefaultConnection() &&
                    g.NomeBanco == DefaultDatabaseName && g.Ins->Modulo()->qLan->DatabaseName == DefaultDatabaseName &&
                    g.Coligada == PEDadosApp()->GetCodColigada() && g.Data == PEDadosApp()->GetDataBase() &&
                    g.Portugal == PlenorbQX()->IsPortugal() && g.Esquema == TSqlBackend::SchemaGeneration() &&
                    MesmosParametrosPecuno(g.Parametros, *ParametrosPecuno());
  if (!vale) {
    g.Libera();
    return nullptr;
  }
  std::unique_ptr<TInsLan> ins = g.Solta();
  // kept closed, holding nothing of the connection: opened now as a new one opens
  ins->Modulo()->AtivaDataSets();
  return ins;
}

void DevolveInsLan(std::unique_ptr<TInsLan> Ins)
{
  if (!Ins)
    return;
  TInsLanGuardado& g = InsGuardado();
  TDatabase* db = InsBancoAtual();
  if (g.Ins || !db || !db->Connected() || !Ins->Reinicia())
    return;
  g.Ins = std::move(Ins);
  g.Banco = db;
  g.Conexao = DefaultConnection();
  g.NomeBanco = DefaultDatabaseName;
  g.Coligada = PEDadosApp()->GetCodColigada();
  g.Data = PEDadosApp()->GetDataBase();
  g.Portugal = PlenorbQX()->IsPortugal();
  g.Esquema = TSqlBackend::SchemaGeneration();
  g.Parametros = *ParametrosPecuno();
  const auto libera = [] { InsGuardado().Libera(); };
  g.Ligacoes << QObject::connect(db, &TDatabase::BeforeDisconnect, libera)
             << QObject::connect(db, &QObject::destroyed, libera);
}
